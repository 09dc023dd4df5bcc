// bullet_generator.h -- what a gun's firing sequence drives: the shooter that creates bullets
// and the bodies of the bullets it created. The match implements both over its scene and physics.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace Ombrel::Model::Gameplay {

struct Gun;

// The part of a freshly created bullet the gun launches.
class IBulletBody {
public:
    virtual ~IBulletBody() = default;
    // Adds a 2D rigid body when the bullet has none.
    virtual void EnsureRigidBody() = 0;
    // World units per second; the bullet rescales it to its own speed when it starts moving.
    virtual void SetVelocity(engine::Vector2 velocity) = 0;
};

class IBulletGenerator {
public:
    virtual ~IBulletGenerator() = default;
    // A volley begins: show the muzzle flash.
    virtual void StartShooting(const std::string& muzzleVfx) = 0;
    // One shot of the volley is fired (animation, sound, shake).
    virtual void FiredShot() = 0;
    // Creates the bullet of `gun.bullets[bulletIndex]`. The returned body is used at once and
    // not kept; null when no bullet could be made (that bullet is skipped).
    virtual IBulletBody* GenerateBullet(const Gun& gun, int bulletIndex) = 0;
};

}  // namespace Ombrel::Model::Gameplay
