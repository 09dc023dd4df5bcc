// enemy_bomb_explosion.h -- a bomb's blast: every piece its trigger reaches loses a fraction of
// its own maximum health, whatever it has left. A bomb-carrier it kills explodes in turn.
#pragma once

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace Ombrel::Gameplay {

class Piece;

class EnemyBombExplosion final : public engine::Component, public engine::physics::ContactReceiver {
public:
    float damageMultiplier = 0.2f;

    void OnTriggerEnter(const engine::physics::Collision& collision) override;
    // What the blast takes from a piece of that maximum health.
    static int DamageFor(float multiplier, int maxHealth);

private:
    // A piece meets the blast with each of its colliders (body, shield): it is hit once.
    std::vector<engine::Handle<Piece>> _hit;
};

}  // namespace Ombrel::Gameplay
