// save_cases.cpp -- keep in step with Peer's cases in peer/peer.cs.
#include "tests/save/support/save_cases.h"

#include <limits>

namespace SaveTest {

using namespace Ombrel::Model::SaveFile;

namespace {

// Builds the fixed saves that have to match those of the C# peer. The other cases start from
// FreshCase, which supplies a constant save time, and then change fields; AllCases pairs each
// result with its name. Values are literals or type limits, never the clock, so every run gives
// the same graph. RichCase mixes ordinary values, ExtremesCase goes to the limits and to null and
// empty strings, and TutorialsCase sets the tutorial flags.
DateTime Time(std::int64_t ticks, DateTimeKind kind) {
    return {ticks, kind};
}
constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::unique_ptr<PersistentData> FreshCase() {
    auto save = std::make_unique<PersistentData>();
    save->lastSavedTime = Time(638000000000000000, DateTimeKind::Utc);
    return save;
}

std::unique_ptr<PersistentData> RichCase() {
    auto save = FreshCase();
    auto& p = save->gameProgress;
    p.levelCurrentTry = 3;
    p.selectedGunId = "Lança-chamas ☄";
    // This field and Coins below are separate and get different amounts, 900 and 123456, so mixing
    // them up shows.
    p.coins = 900;
    p.currentStage = 42;
    p.wallLevel = 7;
    p.disableAds = true;
    p.Orbs.SetValue(55);
    p.Coins.SetValue(123456);
    p.boosterModifiers = {1.5f, 2, 2.25f, true};
    p.AddBoosterNamed("BOOSTER_GOLD", Time(638100000000000000, DateTimeKind::Local));
    // This time is 123456789 ticks after the first booster's. A tick is 100 ns, so that is
    // 12.3456789 s, and any rounding to whole seconds would show.
    p.AddBoosterNamed("BOOSTER_POWER", Time(638100000123456789, DateTimeKind::Local));
    p.AddBoosterNamed("ÜBER_射击", Time(638100009999999999, DateTimeKind::Local));
    p.bulletsLevel = 11;
    p.selectedCharacterId = "Kripp";
    p.lastDayPlay = Time(638099000000000000, DateTimeKind::Local);
    p.consecutiveDaysPlayed = 4;
    p.currentGameMode = GameMode::Challenge;
    p.availableGunUnlocks = 1;
    p.availableBulletUpgrades = 2;
    p.maxChallengeStage = 9;
    p.lastChallengeStage = 8;
    // In UTF-8 these names use one byte per character for ASCII, two for ç and ã, three for the
    // katakana and four for the emoji, so a length counted in characters is wrong for all but the
    // first.
    const char* guns[] = {"Submachine Gun", "Escopeta ção", "ロケット", "Laser 🔫"};
    for (int i = 0; i < 4; ++i) {
        auto& w = p.GetWeaponProgress(guns[i]);
        // For i = 3 this gives Unlocked false and HasBeenUsed true, the one weapon whose two flags
        // differ, so swapped flags would show there.
        w.Unlocked = i % 2 == 0;
        w.HasBeenUsed = i != 1;
        w.powerLevel = i * 5;
        w.extraShots = i;
        w.level = 1 + i;
    }
    const char* characters[] = {"Dash", "Kripp", "Trix"};
    for (int i = 0; i < 3; ++i) {
        auto& c = p.GetCharacterProgress(characters[i]);
        c.Unlocked = i != 2;
        c.HasBeenUsed = i == 0;
    }
    p.tutorialProgress.BasicGameplay = true;
    p.tutorialProgress.FasterBalls = true;
    p.tutorialProgress.UpgradeWall = true;
    save->preferences.SFXVolume = 0.0f;
    save->preferences.MusicVolume = 1.0f;
    save->stats.stats.Set("enemies", 1000);
    save->stats.stats.Set("perdas", -5);
    return save;
}

std::unique_ptr<PersistentData> ExtremesCase() {
    auto save = FreshCase();
    save->lastSavedTime = Time(DateTime::kMaxTicks, DateTimeKind::Utc);
    auto& p = save->gameProgress;
    p.levelCurrentTry = kMin;
    p.selectedGunId = std::nullopt;
    p.coins = kMax;
    p.currentStage = kMin;
    p.wallLevel = -1;
    p.Orbs.SetValue(kMin);
    p.Coins.SetValue(kMax);
    // Negative zero compares equal to zero, so only a look at the bits tells whether its sign was
    // kept.
    p.boosterModifiers = {std::numeric_limits<float>::max(), kMin, -0.0f, false};
    p.bulletsLevel = kMax;
    p.selectedCharacterId = "";
    p.lastDayPlay = Time(DateTime::kMaxTicks, DateTimeKind::Local);
    p.consecutiveDaysPlayed = -7;
    p.currentGameMode = GameMode::Emergency;
    // One above the smallest 32-bit value, and the next line is one below the largest.
    p.availableGunUnlocks = -2147483647;
    p.availableBulletUpgrades = 2147483646;
    p.maxChallengeStage = -100;
    p.lastChallengeStage = 100;
    auto& w = p.GetWeaponProgress("");
    w.powerLevel = kMax;
    w.extraShots = kMin;
    w.level = -3;
    // Leaves the booster list empty after use, unlike FreshCase, where nothing was ever added.
    p.AddBoosterNamed("held once", Time(1, DateTimeKind::Unspecified));
    p.RemoveBoosterNamed("held once");
    save->preferences.SFXVolume = std::numeric_limits<float>::denorm_min();
    save->preferences.MusicVolume = -std::numeric_limits<float>::max();
    save->stats.stats.Set("min", kMin);
    save->stats.stats.Set("max", kMax);
    return save;
}

std::unique_ptr<PersistentData> TutorialsCase() {
    auto save = FreshCase();
    auto& t = save->gameProgress.tutorialProgress;
    t = {true, true, true, true, true, true, true, true, true, true};
    save->gameProgress.currentGameMode = GameMode::Endless;
    return save;
}

std::vector<std::pair<std::string, std::unique_ptr<PersistentData>>> AllCases() {
    std::vector<std::pair<std::string, std::unique_ptr<PersistentData>>> cases;
    cases.emplace_back("fresh", FreshCase());
    cases.emplace_back("rich", RichCase());
    cases.emplace_back("extremes", ExtremesCase());
    cases.emplace_back("tutorials", TutorialsCase());
    return cases;
}

}  // namespace SaveTest
