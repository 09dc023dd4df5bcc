// upgrade_purchases.cpp -- the hub's coin upgrades.
#include "model/gameplay/upgrades/upgrade_purchases.h"

#include <cstddef>

#include "model/gameplay/saturating.h"

namespace Ombrel::Model::Gameplay {

namespace {

// Null covers a missing configuration, an index out of range and an empty slot in Guns, so callers
// need a single test.
const Gun* GunAt(const GameConfig* config, int gunIndex) {
    if (!config || gunIndex < 0 || gunIndex >= static_cast<int>(config->Guns.size()))
        return nullptr;
    return config->Guns[static_cast<std::size_t>(gunIndex)].get();
}

// Coins equal to the price are enough.
bool Covers(const SaveFile::GameProgress& progress, std::int32_t price) {
    return progress.Coins.Value() >= price;
}

void Debit(SaveFile::GameProgress& progress, std::int32_t price) {
    // The price is widened before it is negated, so the negation cannot overflow; CurrencySum then
    // keeps the balance at 0 or more.
    progress.Coins.SetValue(CurrencySum(progress.Coins.Value(), -std::int64_t{price}));
}

}  // namespace

// The three prices are worked out from the current levels, so a purchase has to read its price
// before raising the level.
std::int32_t WeaponUpgradeCost(const Gun& gun, const SaveFile::WeaponProgress& weapon) {
    return gun.GetUpgradeCost(weapon.powerLevel, weapon.extraShots);
}

std::int32_t WallUpgradeCost(const Wall& wall, const SaveFile::GameProgress& progress) {
    return wall.GetUpgradeCost(progress.wallLevel);
}

std::int32_t BulletsUpgradeCost(const GameConfig& config, const SaveFile::GameProgress& progress) {
    return config.GetBulletsUpgradeCost(progress.bulletsLevel);
}

bool CanUpgradeWeapon(const GameConfig* config, const SaveFile::GameProgress& progress,
                      int gunIndex) {
    const Gun* gun = GunAt(config, gunIndex);
    if (!gun)
        return false;
    // Find is used because the progress is const here; a gun without a record yields null, which
    // must be tested before Unlocked is read.
    const auto* weapon = progress.weaponProgress.Find(gun->name);
    return weapon && weapon->Unlocked && Covers(progress, WeaponUpgradeCost(*gun, *weapon));
}

bool CanUpgradeWall(const GameConfig* config, const SaveFile::GameProgress& progress) {
    // The order matters: the wall is dereferenced for its price only once it is known to exist.
    return config && config->Wall && Covers(progress, WallUpgradeCost(*config->Wall, progress));
}

bool CanUpgradeBullets(const GameConfig* config, const SaveFile::GameProgress& progress) {
    return config && Covers(progress, BulletsUpgradeCost(*config, progress)) &&
           progress.availableBulletUpgrades > 0;
}

UpgradeResult TryUpgradeWeapon(const GameConfig* config, SaveFile::GameProgress& progress,
                               int gunIndex) {
    const Gun* gun = GunAt(config, gunIndex);
    if (!gun)
        return UpgradeResult::Unavailable;
    auto& weapon = progress.GetWeaponProgress(gun->name);
    // Taken once and used for both the test and the debit. Reading it again after the level rises
    // would charge for the level after the one bought.
    const std::int32_t price = WeaponUpgradeCost(*gun, weapon);
    if (!Covers(progress, price))
        return UpgradeResult::NeedsCoins;
    if (!weapon.Unlocked)
        return UpgradeResult::Locked;
    weapon.powerLevel += 1;
    Debit(progress, price);
    return UpgradeResult::Done;
}

UpgradeResult TryUpgradeWall(const GameConfig* config, SaveFile::GameProgress& progress) {
    if (!config || !config->Wall)
        return UpgradeResult::Unavailable;
    // With the default wall values, level 2 costs 500 + 2 * 100 = 700. A player with exactly 700
    // coins ends at level 3 with 0 coins, and the next price is 800.
    const std::int32_t price = WallUpgradeCost(*config->Wall, progress);
    if (!Covers(progress, price))
        return UpgradeResult::NeedsCoins;
    progress.wallLevel += 1;
    Debit(progress, price);
    return UpgradeResult::Done;
}

UpgradeResult TryUpgradeBullets(const GameConfig* config, SaveFile::GameProgress& progress) {
    if (!config)
        return UpgradeResult::Unavailable;
    const std::int32_t price = BulletsUpgradeCost(*config, progress);
    if (!Covers(progress, price))
        return UpgradeResult::NeedsCoins;
    progress.bulletsLevel += 1;
    // The token and the coins are both spent for one level; CanUpgradeBullets is the check that
    // tests for both.
    progress.availableBulletUpgrades -= 1;
    Debit(progress, price);
    return UpgradeResult::Done;
}

}  // namespace Ombrel::Model::Gameplay
