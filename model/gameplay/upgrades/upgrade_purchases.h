// upgrade_purchases.h -- what the hub's coin upgrades cost and what buying one does to the
// progress: a gun's power level, a wall level, a bullets level.
#pragma once

#include <cstdint>

#include "model/config/game/game_config.h"
#include "model/progress/game_progress.h"

namespace Ombrel::Model::Gameplay {

enum class UpgradeResult {
    Done,         // the price was debited and the level raised
    NeedsCoins,   // the coins do not cover the price; nothing changed
    Locked,       // the gun is not the player's yet; nothing changed
    Unavailable,  // no configuration, no such gun, no wall: bad data, nothing changed
};

// Prices of the next level. The gun's counts its shots with the gun's extra shots.
std::int32_t WeaponUpgradeCost(const Gun& gun, const SaveFile::WeaponProgress& weapon);
std::int32_t WallUpgradeCost(const Wall& wall, const SaveFile::GameProgress& progress);
std::int32_t BulletsUpgradeCost(const GameConfig& config, const SaveFile::GameProgress& progress);

// Affordable now. `gunIndex` indexes config->Guns; a gun the progress has no record of, or
// a locked one, cannot be upgraded. Bullets also need an upgrade left to spend.
bool CanUpgradeWeapon(const GameConfig* config, const SaveFile::GameProgress& progress,
                      int gunIndex);
bool CanUpgradeWall(const GameConfig* config, const SaveFile::GameProgress& progress);
bool CanUpgradeBullets(const GameConfig* config, const SaveFile::GameProgress& progress);

// Debit the price and raise the level. The price is tested before the lock, so a locked gun
// the coins do not cover still sends the player to the store. The level rises before the
// coins change, so whoever watches Coins already sees the next price.
UpgradeResult TryUpgradeWeapon(const GameConfig* config, SaveFile::GameProgress& progress,
                               int gunIndex);
UpgradeResult TryUpgradeWall(const GameConfig* config, SaveFile::GameProgress& progress);
// Spends one of the available bullet upgrades; the hub's button is only pressable while
// one is left, so the count is not tested here.
UpgradeResult TryUpgradeBullets(const GameConfig* config, SaveFile::GameProgress& progress);

}  // namespace Ombrel::Model::Gameplay
