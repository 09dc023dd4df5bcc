// gun_fire.cpp -- the firing sequence of a volley.
#include "framework/util/vector2_extensions.h"
#include "model/gameplay/gun.h"

namespace Ombrel::Model::Gameplay {

// A coroutine that reads the gun's fields again after each wait, so the gun and the generator must
// outlive the volley.
engine::Routine Gun::Fire(IBulletGenerator* generator, engine::Vector2 direction,
                          int /*upgradedPower*/, int upgradedShots,
                          std::function<void()> callback) const {
    generator->StartShooting(muzzleVfx);
    const int shots = GetShots(upgradedShots);
    if (shots <= 0) {
        if (callback)
            callback();
        co_return;
    }
    for (int shot = 0; shot < shots; ++shot) {
        // Once per shot, however many bullets the shot holds.
        generator->FiredShot();
        for (int b = 0; b < static_cast<int>(bullets.size()); ++b) {
            IBulletBody* body = generator->GenerateBullet(*this, b);
            // A missing body drops only this bullet; the rest of the shot goes on.
            if (!body)
                continue;
            body->EnsureRigidBody();
            body->SetVelocity(
                Ombrel::Util::Vector2Extensions::Rotate(direction, bullets[b].angleOffset));
        }
        // Also waits after the last shot, so 3 shots at 0.1 s call back after about 0.3 s.
        co_await engine::WaitForSeconds(firingSpeed);
    }
    if (callback)
        callback();
}

}  // namespace Ombrel::Model::Gameplay
