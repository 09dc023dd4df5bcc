// reward.cpp -- item rewards granting themselves.
#include "model/gameplay/rewards/reward.h"

#include "model/gameplay/saturating.h"
#include "model/progress/game_progress.h"

namespace Ombrel::Model::Gameplay::Rewards {

// CurrencySum adds in a wider type and pins the balance to 0 and the int maximum: 2147483600 coins
// plus 100 become 2147483647, and a negative amount cannot take the balance below 0.
void CoinReward::GiveReward(SaveFile::GameProgress& progress) const {
    progress.Coins.SetValue(CurrencySum(progress.Coins.Value(), CoinAmmount.Value()));
}

// Repeating this has no further effect: an owned gun gains no extra shot, unlike with ShotReward.
void GunReward::GiveReward(SaveFile::GameProgress& progress) const {
    if (!gun)
        return;
    auto& entry = progress.GetWeaponProgress(gun->name);
    if (!entry.Unlocked)
        entry.Unlocked = true;
}

void CharacterReward::GiveReward(SaveFile::GameProgress& progress) const {
    if (!character)
        return;
    auto& entry = progress.GetCharacterProgress(character->name);
    if (!entry.Unlocked)
        entry.Unlocked = true;
}

// Adds a token on each call, so it must run once per earned reward.
void RandomGunReward::GiveReward(SaveFile::GameProgress& progress) const {
    progress.availableGunUnlocks += 1;
}

void BulletUpgradeReward::GiveReward(SaveFile::GameProgress& progress) const {
    progress.availableBulletUpgrades += 1;
}

}  // namespace Ombrel::Model::Gameplay::Rewards
