// level_rewards_test.cpp -- granting and replaying stage rewards, and the item reward list.
#include "model/gameplay/rewards/level_rewards.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/localisation/localisation.h"
#include "model/config/game/game_config.h"
#include "model/config/remote/remote_lookup.h"
#include "model/config/remote/remote_source.h"
#include "model/progress/game_progress.h"
#include "tests/model/gameplay/test_assets.h"

namespace Ombrel::Model::Gameplay {
namespace {

using SaveFile::GameProgress;
using Testing::MakeGun;

// Guns of the tests: the starter and two more, with room for many shots unless a test says not.
struct Config {
    GameConfig config;
    std::shared_ptr<Gun> smg = std::const_pointer_cast<Gun>(MakeGun("Submachine Gun", 5, 30));
    std::shared_ptr<Gun> shotgun = std::const_pointer_cast<Gun>(MakeGun("Shotgun", 3, 30, 3));
    std::shared_ptr<Gun> sniper = std::const_pointer_cast<Gun>(MakeGun("Sniper Rifle", 3, 30));
    LevelRewards rewards;

    Config() {
        smg->icon = "gun_submachine_ui";
        config.Guns = {smg, shotgun, sniper};
        config.Initialize();
    }
    void List(std::initializer_list<std::shared_ptr<Gun>> guns) {
        rewards.Rewards.clear();
        for (const auto& g : guns)
            rewards.Rewards.push_back(ShotReward{g});
    }
};

// A reward's message: the term's text in the current language, or the term.
std::string Text(const char* term) {
    return engine::Localisation::Shared().Translate(term, term);
}

int Extra(GameProgress& p, const std::string& id) {
    return p.GetWeaponProgress(id).extraShots;
}
bool Unlocked(GameProgress& p, const std::string& id) {
    return p.GetWeaponProgress(id).Unlocked;
}

TEST(LevelRewards, ReplayGivesTheListThenShotsAsVictoriesDo) {
    Config c;
    c.List({c.smg, c.shotgun, c.smg});
    GameProgress p;
    p.currentStage = 5;
    c.rewards.GiveAllRewards(p, c.config);

    EXPECT_TRUE(Unlocked(p, "Submachine Gun"));
    EXPECT_TRUE(Unlocked(p, "Shotgun"));
    // Entry 2 gave the owned starter a shot; stages 3, 4, 5 go to the gun with the fewest, the
    // earlier unlocked of equals: shotgun, starter, shotgun.
    EXPECT_EQ(Extra(p, "Submachine Gun"), 2);
    EXPECT_EQ(Extra(p, "Shotgun"), 2);
    EXPECT_TRUE(p.GetWeaponProgress("Submachine Gun").HasBeenUsed);
    EXPECT_TRUE(p.GetCharacterProgress("Dash").HasBeenUsed);
    EXPECT_TRUE(p.GetCharacterProgress("Kripp").Unlocked);
    EXPECT_TRUE(p.GetCharacterProgress("Trix").Unlocked);
    EXPECT_FALSE(p.GetCharacterProgress("Trix").HasBeenUsed);
}

TEST(LevelRewards, ReplayStartsFromScratchButKeepsUpgrades) {
    Config c;
    c.List({c.smg});
    GameProgress p;
    p.currentStage = 0;
    auto& shotgun = p.GetWeaponProgress("Shotgun");
    shotgun.Unlocked = true;
    shotgun.extraShots = 4;
    shotgun.powerLevel = 7;
    c.rewards.GiveAllRewards(p, c.config);
    EXPECT_FALSE(Unlocked(p, "Shotgun"));
    EXPECT_EQ(Extra(p, "Shotgun"), 0);
    EXPECT_EQ(p.GetWeaponProgress("Shotgun").powerLevel, 7);
    EXPECT_TRUE(Unlocked(p, "Submachine Gun"));
}

TEST(LevelRewards, AFullGunIsPassedOverUntilEveryGunIsFull) {
    Config c;
    c.smg->maxShots = RemoteInt::Fixed(6);  // one shot to fill
    c.List({c.smg, c.shotgun, c.sniper});
    struct Case {
        int stage;
        int smg, shotgun, sniper;
    };
    for (Case k : {Case{3, 1, 0, 0}, Case{4, 1, 1, 0}, Case{5, 1, 1, 1}, Case{6, 1, 2, 1}}) {
        GameProgress p;
        p.currentStage = k.stage;
        c.rewards.GiveAllRewards(p, c.config);
        EXPECT_EQ(Extra(p, "Submachine Gun"), k.smg) << "stage " << k.stage;
        EXPECT_EQ(Extra(p, "Shotgun"), k.shotgun) << "stage " << k.stage;
        EXPECT_EQ(Extra(p, "Sniper Rifle"), k.sniper) << "stage " << k.stage;
    }
}

// Stages won one after another on the victory screen, then a relaunch: the replay rebuilds every
// gun's extra shots as the victories left them, unlocked order and full guns included.
TEST(LevelRewards, ReplayRebuildsTheShotsTheVictoriesGave) {
    Config c;
    c.smg->maxShots = RemoteInt::Fixed(8);     // three shots to fill
    c.sniper->maxShots = RemoteInt::Fixed(5);  // two
    c.List({c.smg, c.sniper, c.smg, c.shotgun, c.sniper});
    GameProgress played;
    played.currentStage = 0;
    c.rewards.GiveAllRewards(played, c.config);  // the loading state's set-up of a new record
    for (int stage = 1; stage <= 40; ++stage) {
        played.currentStage = stage;  // the victory screen raises the stage, then rewards it
        c.rewards.GetReward(played, c.config);
        GameProgress relaunched;
        relaunched.currentStage = stage;
        c.rewards.GiveAllRewards(relaunched, c.config);
        for (const char* gun : {"Submachine Gun", "Shotgun", "Sniper Rifle"}) {
            ASSERT_EQ(Extra(relaunched, gun), Extra(played, gun)) << gun << ", stage " << stage;
            ASSERT_EQ(Unlocked(relaunched, gun), Unlocked(played, gun))
                << gun << ", stage " << stage;
        }
    }
    EXPECT_EQ(Extra(played, "Submachine Gun"), 3);
    EXPECT_EQ(Extra(played, "Sniper Rifle"), 2);
    EXPECT_EQ(Extra(played, "Shotgun"), 27);  // 3 + 27 = its cap of 30
}

TEST(LevelRewards, ReplayStopsWhenEveryGunIsFull) {
    Config c;
    c.smg->maxShots = RemoteInt::Fixed(6);
    c.shotgun->maxShots = RemoteInt::Fixed(4);
    c.List({c.smg, c.shotgun});
    GameProgress p;
    p.currentStage = 40;
    c.rewards.GiveAllRewards(p, c.config);
    EXPECT_EQ(Extra(p, "Submachine Gun"), 1);
    EXPECT_EQ(Extra(p, "Shotgun"), 1);
}

TEST(LevelRewards, GetRewardWithinTheListUnlocksOrAddsAShot) {
    Config c;
    c.List({c.smg, c.smg});
    GameProgress p;
    p.currentStage = 0;
    auto& loc = engine::Localisation::Shared();
    ASSERT_TRUE(loc.LoadLanguage("en", R"({"upgrade_screen_new_weapon_notation": "New weapon!",
                                           "victory_screen_plus_shot_string": "+1 shot!"})"));
    ASSERT_TRUE(loc.SetLanguage("en"));
    RewardInfo first = c.rewards.GetReward(p, c.config);
    EXPECT_EQ(first.message, "New weapon!");
    EXPECT_EQ(first.icon, "gun_submachine_ui");
    p.currentStage = 1;
    RewardInfo second = c.rewards.GetReward(p, c.config);
    EXPECT_EQ(second.message, "+1 shot!");
    EXPECT_EQ(Extra(p, "Submachine Gun"), 1);
}

TEST(LevelRewards, GetRewardBeyondTheListGoesToTheGunWithFewestExtraShots) {
    Config c;
    c.List({c.smg});
    GameProgress p;
    p.GetWeaponProgress("Submachine Gun") = {true, true, 0, 1, 1};
    p.GetWeaponProgress("Shotgun") = {true, false, 0, 0, 1};
    p.GetWeaponProgress("Sniper Rifle");  // locked: never chosen
    p.currentStage = 9;
    RewardInfo info = c.rewards.GetReward(p, c.config);
    EXPECT_EQ(info.message, Text(ShotReward::PLUS_SHOT_TERM));
    EXPECT_EQ(Extra(p, "Shotgun"), 1);
    EXPECT_EQ(Extra(p, "Submachine Gun"), 1);
    // Equal counts: the entry created first wins.
    c.rewards.GetReward(p, c.config);
    EXPECT_EQ(Extra(p, "Submachine Gun"), 2);
    EXPECT_EQ(Extra(p, "Sniper Rifle"), 0);
}

TEST(LevelRewards, GetRewardWithEveryGunFullGivesNothing) {
    Config c;
    GameProgress p;
    p.GetWeaponProgress("Submachine Gun") = {true, true, 0, 25, 1};  // 5 + 25 = max 30
    p.GetWeaponProgress("Shotgun") = {true, false, 2, 27, 1};
    p.currentStage = 3;
    GameProgress before = p;
    RewardInfo info = c.rewards.GetReward(p, c.config);
    EXPECT_TRUE(info.IsEmpty());
    EXPECT_EQ(p.GetWeaponProgress("Submachine Gun"), before.GetWeaponProgress("Submachine Gun"));
    EXPECT_EQ(p.GetWeaponProgress("Shotgun"), before.GetWeaponProgress("Shotgun"));
}

TEST(LevelRewards, UnknownWeaponOfTheSaveGetsNoShots) {
    Config c;
    c.List({c.smg});
    GameProgress p;
    p.GetWeaponProgress("Laser Cannon");
    p.currentStage = 3;
    EXPECT_NO_THROW(c.rewards.GiveAllRewards(p, c.config));
    EXPECT_EQ(Extra(p, "Laser Cannon"), 0);
    EXPECT_EQ(Extra(p, "Submachine Gun"), 3);
}

// ---------------------------------------------------------------------------------------------
// The item reward list.

class Lines final : public IRemoteSource {
public:
    std::vector<std::string> lines;
    std::optional<std::int32_t> GetInt(const std::string&) override { return std::nullopt; }
    std::optional<float> GetFloat(const std::string&) override { return std::nullopt; }
    std::optional<std::string> GetString(const std::string&) override { return std::nullopt; }
    void Debug(const std::string& line) override { lines.push_back(line); }
};

template <typename T>
std::shared_ptr<T> Named(const std::string& name) {
    auto r = std::make_shared<T>();
    r->name = name;
    r->message = name + "_term";
    return r;
}

TEST(LevelRewards, InitRewardsTakesTheFirstKnownAlternativeOrTheDefault) {
    Lines log;
    ScopedRemoteSource scope(log);
    LevelRewards rewards;
    auto coins = Named<Rewards::CoinReward>("coins");
    coins->CoinAmmount = RemoteInt::Fixed(50);
    auto token = Named<Rewards::RandomGunReward>("token");
    rewards.AvailableRewards = {coins, token};
    rewards.DefaultReward = coins;
    rewards.RewardsList = RemoteString::Fixed("jackpot,token;;coins");
    rewards.InitRewards();
    ASSERT_EQ(rewards.AllRewards().size(), 3u);
    EXPECT_EQ(rewards.AllRewards()[0], token);
    EXPECT_EQ(rewards.AllRewards()[1], coins);
    EXPECT_EQ(rewards.AllRewards()[2], coins);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Reward:token", "Reward:coins", "Reward:coins"}));
}

TEST(LevelRewards, ItemRewardsGrantAndReplayOnlyUnlocks) {
    Lines log;
    ScopedRemoteSource scope(log);
    Config c;
    auto coins = Named<Rewards::CoinReward>("coins");
    coins->CoinAmmount = RemoteInt::Fixed(50);
    auto gun = Named<Rewards::GunReward>("shotgun");
    gun->gun = c.shotgun;
    auto upgrade = Named<Rewards::BulletUpgradeReward>("upgrade");
    c.rewards.AvailableRewards = {coins, gun, upgrade};
    c.rewards.DefaultReward = coins;
    c.rewards.RewardsList = RemoteString::Fixed("upgrade;shotgun");

    GameProgress p;
    p.currentStage = 0;
    EXPECT_EQ(c.rewards.GetRewardNew(p, c.config), upgrade);
    EXPECT_EQ(p.availableBulletUpgrades, 1);
    EXPECT_EQ(log.lines.back(), "<color=red>REWARD FOR LEVEL 1:</color> upgrade - upgrade_term");
    p.currentStage = 7;  // past the list: the default
    EXPECT_EQ(c.rewards.GetRewardNew(p, c.config), coins);
    EXPECT_EQ(p.Coins.Value(), 50);

    GameProgress fresh;
    fresh.currentStage = 5;
    c.rewards.GiveAllRewardsNew(fresh, c.config);
    EXPECT_TRUE(Unlocked(fresh, "Shotgun"));
    EXPECT_TRUE(Unlocked(fresh, "Submachine Gun"));
    EXPECT_EQ(fresh.availableBulletUpgrades, 0);  // tokens are not replayed
    EXPECT_EQ(fresh.Coins.Value(), 0);
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
