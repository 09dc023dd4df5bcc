// aim_path.h -- the preview of a bullet's path: circle casts from the muzzle, mirrored at
// every contact, with the piercing walk through the first group of touching pieces. The aim
// line draws it; an automatic player scores candidate angles with it.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

namespace Ombrel::Gameplay {

struct AimPath {
    // Bullet centres: the start, then the centre at each contact.
    std::vector<engine::Vector2> points;
    // The collider met at each contact (points[i + 1]), and for a piercing first segment
    // every collider passed through before it.
    std::vector<engine::physics::ColliderId> contacts;
    std::vector<engine::physics::ColliderId> passedThrough;
};

struct AimPathQuery {
    engine::Vector2 origin;
    engine::Vector2 direction;
    float bulletRadius = 0.5f;
    int numberOfPoints = 2;  // the start plus one point per contact
    bool piercing = false;
};

// Layers the preview meets: Level, Piece and Shield.
std::uint32_t AimPathLayerMask();

AimPath ComputeAimPath(const engine::physics::PhysicsWorld& world, const AimPathQuery& query);

// The drawn line through a path: each segment with points 0.1 units apart over its first and
// last tenth, then the final point.
std::vector<engine::Vector3> AimLinePoints(const std::vector<engine::Vector2>& path);

}  // namespace Ombrel::Gameplay
