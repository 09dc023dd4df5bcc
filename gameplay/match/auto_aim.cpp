// auto_aim.cpp -- scoring candidate angles with the aim preview.
#include "gameplay/match/auto_aim.h"

#include <cmath>
#include <set>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/util/vector2_extensions.h"
#include "gameplay/board/piece.h"
#include "gameplay/shooting/aim_angles.h"
#include "gameplay/shooting/aim_path.h"
#include "gameplay/shooting/gun_indicator_controller.h"
#include "gameplay/shooting/player.h"

namespace Ombrel::Gameplay {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kAimDistance = 3.0f;  // how far from the muzzle the aim point is put
}  // namespace

// Sweeps the angles from minAngle to 180 minus minAngle, previews one path per gun offset at each
// of them and sums the health met. With no valid angle it returns the default Choice: straight up,
// health 0.
AutoAim::Choice AutoAim::Choose(const Player& player) {
    engine::Scene& scene = player.GetScene();
    auto& physics = engine::physics::PhysicsScene::Of(scene);
    const engine::Vector3 p3 = player.GetTransform().Position();
    const engine::Vector2 origin{p3.x, p3.y};
    // Used when there is no gun, no bullet or no template; otherwise the first bullet's radius
    // stands for the whole gun.
    float radius = 0.12f;
    if (const auto* gun = player.CurrentGun();
        gun && !gun->bullets.empty() && gun->bullets[0].bulletTemplate)
        radius = gun->bullets[0].bulletTemplate->radius;
    std::vector<float> offsets;
    for (const auto& h : player.Indicators())
        if (const GunIndicatorController* i = h.Get())
            offsets.push_back(i->angle);
    if (offsets.empty())
        offsets.push_back(0.0f);

    std::vector<Choice> best;
    // With the defaults this tries 16, 17.5 and so on up to 163 degrees. The small tolerance keeps
    // an end angle that float rounding pushed just past the limit. `step` must be positive for the
    // loop to end.
    for (float a = minAngle; a <= 180.0f - minAngle + 1e-3f; a += step) {
        const engine::Vector2 dir{std::cos(a * kDegToRad), std::sin(a * kDegToRad)};
        int health = 0;
        bool valid = false;
        for (float offset : offsets) {
            const engine::Vector2 d = Util::Vector2Extensions::Rotate(dir, offset);
            if (!AimAngles::HasValidAngle(d))
                continue;
            valid = true;
            AimPathQuery q;
            q.origin = origin;
            q.direction = d;
            q.bulletRadius = radius;
            q.numberOfPoints = bounces + 1;
            const AimPath path = ComputeAimPath(physics.World(), q);
            // One set per path: a piece met twice by the same path counts once, but a piece of
            // health 5 met by two offsets adds 10.
            std::set<const Piece*> met;
            for (auto id : path.contacts) {
                const auto* collider = physics.FindCollider(id);
                if (!collider)
                    continue;
                const Piece* piece = collider->GetObject().GetComponentInParent<Piece>();
                if (piece && piece->Health() > 0 && met.insert(piece).second)
                    health += piece->Health();
            }
        }
        if (!valid)
            continue;
        // Ties are kept for the draw below: scores 4, 7, 7, 5 leave the two sevens.
        if (best.empty() || health > best.front().health)
            best = {Choice{dir, health}};
        else if (health == best.front().health)
            best.push_back(Choice{dir, health});
    }
    if (best.empty())
        return {};
    // Both bounds are inclusive, hence the minus one, which needs the empty check above.
    std::uniform_int_distribution<std::size_t> pick(0, best.size() - 1);
    return best[pick(_random)];
}

bool AutoAim::Shoot(Player& player) {
    const Choice c = Choose(player);
    const engine::Vector3 p = player.GetTransform().Position();
    return player.ShootAt({p.x + c.direction.x * kAimDistance, p.y + c.direction.y * kAimDistance});
}

}  // namespace Ombrel::Gameplay
