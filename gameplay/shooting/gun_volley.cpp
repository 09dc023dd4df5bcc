// gun_volley.cpp -- the firing sequence of a volley.
#include "gameplay/shooting/gun_volley.h"

#include "framework/util/vector2_extensions.h"

namespace Ombrel::Gameplay {

using Model::Gameplay::IBulletBody;

// Runs one volley as a coroutine, driving the generator in a fixed order: muzzle effect once, then
// per shot a fired notice followed by the bullets. The shot count is read once up front, so later
// stat changes don't alter a running volley. The wait follows every shot, the last included: 3
// shots at a firingSpeed of 0.2 leave at about 0, 0.2 and 0.4 seconds, and the callback comes at
// about 0.6.
engine::Routine FireVolley(const Model::Gameplay::Gun& gun,
                           Model::Gameplay::IBulletGenerator* generator, engine::Vector2 direction,
                           int /*upgradedPower*/, int upgradedShots,
                           std::function<void()> callback) {
    generator->StartShooting(gun.muzzleVfx);
    const int shots = gun.GetShots(upgradedShots);
    if (shots <= 0) {
        if (callback)
            callback();
        co_return;
    }
    for (int shot = 0; shot < shots; ++shot) {
        generator->FiredShot();
        for (int b = 0; b < static_cast<int>(gun.bullets.size()); ++b) {
            IBulletBody* body = generator->GenerateBullet(gun, b);
            // A generator may decline an entry by returning null; the remaining bullets of the
            // shot still go out.
            if (!body)
                continue;
            // The body must exist before a velocity can be put on it.
            body->EnsureRigidBody();
            body->SetVelocity(
                Ombrel::Util::Vector2Extensions::Rotate(direction, gun.bullets[b].angleOffset));
        }
        co_await engine::WaitForSeconds(gun.firingSpeed);
    }
    if (callback)
        callback();
}

}  // namespace Ombrel::Gameplay
