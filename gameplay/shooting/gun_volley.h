// gun_volley.h -- a gun's volley as a routine on the shooter's host.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/scene/routine.h"
#include "model/gameplay/bullet_generator.h"
#include "model/gameplay/gun.h"

namespace Ombrel::Gameplay {

// StartShooting, then per shot FiredShot and one bullet per entry of `gun.bullets` (launched
// along `direction` turned by its angleOffset), `gun.firingSpeed` seconds of game time apart;
// `callback` runs one firingSpeed after the last shot. Stopping the routine fires nothing more
// and never calls back. `generator` and `gun` must outlive the routine (the host stops it on
// destruction).
engine::Routine FireVolley(const Model::Gameplay::Gun& gun,
                           Model::Gameplay::IBulletGenerator* generator, engine::Vector2 direction,
                           int upgradedPower, int upgradedShots, std::function<void()> callback);

}  // namespace Ombrel::Gameplay
