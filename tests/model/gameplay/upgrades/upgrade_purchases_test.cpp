// upgrade_purchases_test.cpp -- the hub's coin upgrades: prices, what a purchase changes and
// what it refuses.
#include "model/gameplay/upgrades/upgrade_purchases.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace Ombrel::Model::Gameplay {
namespace {

using SaveFile::GameProgress;

// The configuration's gun and the saved weapon record are tied together by this name, so both
// sides of each test must use it.
constexpr const char* kGunId = "Pistol";

// One gun of 5 shots, modifier 1: its next level costs 750 at level 0 and 900 at level 3.
// The wall is a new asset (700 at level 2); bullets cost 200 + floor(1.5 x level).
std::shared_ptr<GameConfig> MakeConfig() {
    auto config = std::make_shared<GameConfig>();
    auto gun = std::make_shared<Gun>();
    gun->name = kGunId;
    gun->baseShots = RemoteInt::Fixed(5);
    gun->maxShots = RemoteInt::Fixed(10);
    gun->bullets.push_back({});
    config->Guns.push_back(gun);
    // A default wall costs 500 plus 100 for each level already reached, which is where the 700 at
    // level 2 comes from.
    config->Wall = std::make_shared<Wall>();
    config->BulletsUpgradeBaseCost = RemoteInt::Fixed(200);
    config->BulletsUpgradeMultiplier = RemoteFloat::Fixed(1.5f);
    return config;
}

// Coins, lock and level describe the save before the purchase; the last two fields describe it
// afterwards. For a refusal they repeat the starting values, which is how the table states that
// nothing was debited or raised.
struct WeaponCase {
    const char* what;
    int coins;
    bool unlocked;
    int powerLevel;
    UpgradeResult result;
    int coinsAfter;
    int levelAfter;
};

TEST(UpgradePurchases, WeaponUpgradeDebitsThePriceOnlyForAnUnlockedGunTheCoinsCover) {
    // The gun's price is 750 + 50 x level, so 1000 coins at level 3 pay 900 and leave 100. The
    // last two rows fix the order of the checks: a locked gun answers Locked when 5000 coins cover
    // the 750, but NeedsCoins when there are only 10.
    const std::vector<WeaponCase> cases = {
        {"exact coins leave none", 750, true, 0, UpgradeResult::Done, 0, 1},
        {"one coin short", 749, true, 0, UpgradeResult::NeedsCoins, 749, 0},
        {"the price grows with the level", 1000, true, 3, UpgradeResult::Done, 100, 4},
        {"one short at a higher level", 899, true, 3, UpgradeResult::NeedsCoins, 899, 3},
        {"a locked gun is not upgraded", 5000, false, 0, UpgradeResult::Locked, 5000, 0},
        {"the price is tested before the lock", 10, false, 0, UpgradeResult::NeedsCoins, 10, 0},
    };
    const auto config = MakeConfig();
    for (const auto& c : cases) {
        GameProgress progress;
        progress.Coins.SetValue(c.coins);
        // This hands out a reference to the record inside the save, so the two writes below set up
        // the very state that the purchase reads.
        auto& weapon = progress.GetWeaponProgress(kGunId);
        weapon.Unlocked = c.unlocked;
        weapon.powerLevel = c.powerLevel;
        // The question must be asked before the purchase, since a purchase alters its answer: with
        // exactly 750 coins it is true now, but afterwards no coins are left for the next level.
        const bool affordable = CanUpgradeWeapon(config.get(), progress, 0);
        EXPECT_EQ(TryUpgradeWeapon(config.get(), progress, 0), c.result) << c.what;
        // The yes-or-no query has to agree with the real outcome, so that it can stand for whether
        // a purchase would succeed.
        EXPECT_EQ(affordable, c.result == UpgradeResult::Done) << c.what;
        EXPECT_EQ(progress.Coins.Value(), c.coinsAfter) << c.what;
        EXPECT_EQ(progress.GetWeaponProgress(kGunId).powerLevel, c.levelAfter) << c.what;
    }
}

TEST(UpgradePurchases, WeaponUpgradeWithoutConfigurationOrGunChangesNothing) {
    // The hole sits at index 1, inside this list's bounds, so a bounds check alone does not catch
    // it. In the plain configuration the same index is past the end.
    auto withHole = MakeConfig();
    withHole->Guns.push_back(nullptr);
    struct Case {
        const char* what;
        // A borrowed pointer: the shared pointers `withHole` and `config` own the objects and must
        // outlive the loop.
        const GameConfig* config;
        int gunIndex;
    };
    const auto config = MakeConfig();
    const std::vector<Case> cases = {
        {"no configuration", nullptr, 0},
        {"index before the list", config.get(), -1},
        {"index past the list", config.get(), 1},
        {"an empty entry in the list", withHole.get(), 1},
    };
    for (const auto& c : cases) {
        GameProgress progress;
        // Plenty of coins and an unlocked gun rule out NeedsCoins and Locked, leaving the missing
        // configuration or gun as the cause of the refusal.
        progress.Coins.SetValue(100000);
        progress.GetWeaponProgress(kGunId).Unlocked = true;
        EXPECT_FALSE(CanUpgradeWeapon(c.config, progress, c.gunIndex)) << c.what;
        EXPECT_EQ(TryUpgradeWeapon(c.config, progress, c.gunIndex), UpgradeResult::Unavailable)
            << c.what;
        EXPECT_EQ(progress.Coins.Value(), 100000) << c.what;
        EXPECT_EQ(progress.GetWeaponProgress(kGunId).powerLevel, 0) << c.what;
    }
}

TEST(UpgradePurchases, AGunWithoutARecordCannotBeUpgraded) {
    const auto config = MakeConfig();
    GameProgress progress;
    // The coins cover the level 0 price of 750, so the refusal below comes from the absent record
    // and not from the price.
    progress.Coins.SetValue(100000);
    EXPECT_FALSE(CanUpgradeWeapon(config.get(), progress, 0));
    // Find looks without creating, unlike GetWeaponProgress, which would add the record whose
    // absence is being checked. The order matters too: this runs straight after the query, before
    // the purchase attempt.
    EXPECT_EQ(progress.weaponProgress.Find(kGunId), nullptr) << "asking must not add a record";
    // The answer is Locked rather than Unavailable because the configuration and the gun both
    // exist; a gun with no record counts as one not yet unlocked.
    EXPECT_EQ(TryUpgradeWeapon(config.get(), progress, 0), UpgradeResult::Locked);
    EXPECT_EQ(progress.Coins.Value(), 100000);
}

TEST(UpgradePurchases, WallUpgradeDebitsItsPriceAndRaisesTheLevel) {
    struct Case {
        const char* what;
        int coins;
        int level;
        UpgradeResult result;
        int coinsAfter;
        int levelAfter;
    };
    // Prices follow 500 + 100 x level: level 2 costs 700, and 520 coins at level 0 leave 20. As in
    // the weapon table, refused rows end with the values they started with.
    const std::vector<Case> cases = {
        {"exact coins at level 2", 700, 2, UpgradeResult::Done, 0, 3},
        {"one short at level 2", 699, 2, UpgradeResult::NeedsCoins, 699, 2},
        {"level 0 costs the base", 520, 0, UpgradeResult::Done, 20, 1},
        {"no coins", 0, 0, UpgradeResult::NeedsCoins, 0, 0},
    };
    const auto config = MakeConfig();
    for (const auto& c : cases) {
        GameProgress progress;
        progress.Coins.SetValue(c.coins);
        progress.wallLevel = c.level;
        // Asked first, because the purchase on the next check changes both the coins and the level
        // that this answer depends on.
        EXPECT_EQ(CanUpgradeWall(config.get(), progress), c.result == UpgradeResult::Done)
            << c.what;
        EXPECT_EQ(TryUpgradeWall(config.get(), progress), c.result) << c.what;
        EXPECT_EQ(progress.Coins.Value(), c.coinsAfter) << c.what;
        EXPECT_EQ(progress.wallLevel, c.levelAfter) << c.what;
    }
}

TEST(UpgradePurchases, WallUpgradeWithoutConfigurationOrWallChangesNothing) {
    auto noWall = MakeConfig();
    noWall->Wall = nullptr;
    // Both casts give the braced list one element type; a bare nullptr beside a GameConfig pointer
    // would not let the loop deduce it. `noWall` keeps the second object alive throughout.
    for (const GameConfig* config :
         {static_cast<const GameConfig*>(nullptr), static_cast<const GameConfig*>(noWall.get())}) {
        GameProgress progress;
        progress.Coins.SetValue(100000);
        EXPECT_FALSE(CanUpgradeWall(config, progress));
        EXPECT_EQ(TryUpgradeWall(config, progress), UpgradeResult::Unavailable);
        EXPECT_EQ(progress.Coins.Value(), 100000);
        EXPECT_EQ(progress.wallLevel, 0);
    }
}

TEST(UpgradePurchases, BulletsUpgradeSpendsOneAvailableUpgrade) {
    // A bullet upgrade has a third quantity to watch: besides coins and level, a successful
    // purchase lowers the number of available upgrades by one, and a refused one leaves it alone.
    struct Case {
        const char* what;
        int coins;
        int level;
        int available;
        bool canUpgrade;
        UpgradeResult result;
        int coinsAfter;
        int levelAfter;
        int availableAfter;
    };
    // Level 3 costs 200 + floor(4.5) = 204.
    const std::vector<Case> cases = {
        {"exact coins", 204, 3, 2, true, UpgradeResult::Done, 0, 4, 1},
        {"one short", 203, 3, 2, false, UpgradeResult::NeedsCoins, 203, 3, 2},
        {"level 0 costs the base", 200, 0, 1, true, UpgradeResult::Done, 0, 1, 0},
    };
    const auto config = MakeConfig();
    for (const auto& c : cases) {
        GameProgress progress;
        progress.Coins.SetValue(c.coins);
        progress.bulletsLevel = c.level;
        progress.availableBulletUpgrades = c.available;
        EXPECT_EQ(CanUpgradeBullets(config.get(), progress), c.canUpgrade) << c.what;
        EXPECT_EQ(TryUpgradeBullets(config.get(), progress), c.result) << c.what;
        EXPECT_EQ(progress.Coins.Value(), c.coinsAfter) << c.what;
        EXPECT_EQ(progress.bulletsLevel, c.levelAfter) << c.what;
        EXPECT_EQ(progress.availableBulletUpgrades, c.availableAfter) << c.what;
    }
    GameProgress progress;
    // 1000 coins cover the 200 of level 0, so the query fails here because a new save has no
    // available upgrades.
    progress.Coins.SetValue(1000);
    EXPECT_FALSE(CanUpgradeBullets(config.get(), progress)) << "none left to spend";
    // With an upgrade now available and coins to spare, the null configuration is the remaining
    // reason for the two refusals below.
    progress.availableBulletUpgrades = 1;
    EXPECT_FALSE(CanUpgradeBullets(nullptr, progress));
    EXPECT_EQ(TryUpgradeBullets(nullptr, progress), UpgradeResult::Unavailable);
    EXPECT_EQ(progress.Coins.Value(), 1000);
}

TEST(UpgradePurchases, CoinsWatchersSeeTheRaisedLevel) {
    const auto config = MakeConfig();
    GameProgress progress;
    // The coins are set before the watcher is added; set afterwards, this change would put an
    // extra entry in `seen`. The 5000 cover all three first-level prices, 750 + 500 + 200 = 1450.
    progress.Coins.SetValue(5000);
    progress.GetWeaponProgress(kGunId).Unlocked = true;
    progress.availableBulletUpgrades = 1;
    std::vector<int> seen;
    // The watcher runs when the coins change and packs the levels it finds into one number:
    // hundreds for the gun, tens for the wall, units for the bullets.
    progress.Coins.Add([&](const int&) {
        seen.push_back(progress.GetWeaponProgress(kGunId).powerLevel * 100 +
                       progress.wallLevel * 10 + progress.bulletsLevel);
    });
    ASSERT_EQ(TryUpgradeWeapon(config.get(), progress, 0), UpgradeResult::Done);
    ASSERT_EQ(TryUpgradeWall(config.get(), progress), UpgradeResult::Done);
    ASSERT_EQ(TryUpgradeBullets(config.get(), progress), UpgradeResult::Done);
    // Each entry already includes the level just bought, so a purchase must raise the level before
    // it debits the coins. In the opposite order the first entry would be 0 instead of 100. Three
    // entries also mean one notification per purchase.
    EXPECT_EQ(seen, (std::vector<int>{100, 110, 111}));
}

// Levels from an edited or damaged save: every price stays in [0, int max], and a purchase never
// adds coins.
TEST(UpgradePurchases, PricesOfAnyStoredLevelStayBetweenZeroAndTheLargestInt) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    constexpr int kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* what;
        int level;
        int weaponPrice, wallPrice, bulletsPrice;
    };
    // At level -10 the gun costs 750 - 500 = 250, the wall 500 - 1000, floored to 0, and the
    // bullets 200 - 15 = 185. At the largest level all three sums exceed an int, so they must be
    // computed in a wider range and then capped instead of wrapping round to a negative price.
    const std::vector<Case> cases = {
        {"level 0", 0, 750, 500, 200},     {"largest level", kMax, kMax, kMax, kMax},
        {"level -10", -10, 250, 0, 185},   {"level -1000", -1000, 0, 0, 0},
        {"smallest level", kMin, 0, 0, 0},
    };
    const auto config = MakeConfig();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameProgress progress;
        auto& weapon = progress.GetWeaponProgress(kGunId);
        weapon.Unlocked = true;
        weapon.powerLevel = c.level;
        progress.wallLevel = c.level;
        progress.bulletsLevel = c.level;
        // The cost functions take references, so a caller must have ruled out a null gun, wall or
        // configuration before asking for a price.
        EXPECT_EQ(WeaponUpgradeCost(*config->Guns[0], weapon), c.weaponPrice);
        EXPECT_EQ(WallUpgradeCost(*config->Wall, progress), c.wallPrice);
        EXPECT_EQ(BulletsUpgradeCost(*config, progress), c.bulletsPrice);
    }
}

TEST(UpgradePurchases, AWallPricedBelowZeroCostsNothingAndPaysNothing) {
    const auto config = MakeConfig();
    GameProgress progress;
    progress.Coins.SetValue(100);
    progress.wallLevel = -10;  // 500 - 10 x 100 = -500 before the floor
    ASSERT_EQ(TryUpgradeWall(config.get(), progress), UpgradeResult::Done);
    // Debiting the raw -500 would have raised the coins to 600. The floor makes the price 0, so
    // the purchase succeeds, the level still goes up by one and the coins stay at 100.
    EXPECT_EQ(progress.Coins.Value(), 100);
    EXPECT_EQ(progress.wallLevel, -9);
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
