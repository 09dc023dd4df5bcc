// blob.cpp -- poisoning what touches the goo.
#include "gameplay/powerups/blob.h"

#include <cmath>

#include "gameplay/powerups/piece_of.h"
#include "gameplay/powerups/powerup_damage.h"
#include "gameplay/status_effects/poisoned.h"

namespace Ombrel::Gameplay {

// Gives a living piece a fresh Poisoned component on each contact, with the dose worked out from
// its maximum health.
void Blob::OnTriggerEnter(const engine::physics::Collision& c) {
    Piece* piece = PieceOf(c);
    if (!piece || !piece->IsAlive())
        return;
    const float m = piece->isBoss ? PoisonDamageMultiplierBoss : PoisonDamageMultiplier;
    Poisoned& poisoned = piece->GetObject().AddComponent<Poisoned>();
    poisoned.PoisonGfxTemplate = PoisonGfxTemplate;
    // Rounded down: a normal piece with 37 maximum health takes 37 * 0.2 = 7.4, so 7 a dose.
    poisoned.PoisonDamage =
        static_cast<int>(std::floor(m * static_cast<float>(piece->MaxHealth())));
    poisoned.RemoveAfterRounds = POISON_ROUNDS;
    poisoned.DamageOnPoisoned = true;
    poisoned.countsAsPowerup = true;
}

}  // namespace Ombrel::Gameplay
