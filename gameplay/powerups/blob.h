// blob.h -- poison goo, in flight or left on the board: every piece touching it gets a new
// poisoned status (a dose at once and one at the end of each of the next ten turns). Statuses
// from several contacts add up.
#pragma once

#include <string>

#include "engine/physics/contact_receiver.h"
#include "engine/scene/component.h"

namespace Ombrel::Gameplay {

class Blob final : public engine::Component, public engine::physics::ContactReceiver {
public:
    static constexpr int POISON_ROUNDS = 10;

    float PoisonDamageMultiplier = 0.2f;       // of the piece's max health, floored
    float PoisonDamageMultiplierBoss = 0.05f;  // for bosses
    std::string PoisonGfxTemplate = "status_poisoned";

    void OnTriggerEnter(const engine::physics::Collision& c) override;
};

}  // namespace Ombrel::Gameplay
