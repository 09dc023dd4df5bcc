// From the entry to the first screen through the real splash and loading behaviours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/ui/image.h"
#include "save/nrbf/save_codec.h"
#include "screens/startup/startup_views.h"
#include "screens/upgrade/upgrade_view.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

// Starts the game through GameFixture on a virtual clock and steps frames until the state machine
// reaches its first screen. Each case then compares several views of the same result: the states
// passed through, the save held by the machine, the writes counted by the cloud and often the file
// read back from disk. A save the game should find has to be written before Start. The
// parameterised half runs the same path under a table of launch switches.
class LoadingTest : public GameFixture {};

TEST_F(LoadingTest, NewSaveStartsAtStageZeroWithStartingCurrenciesSavedOnceAndOpensTheCard) {
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    // The save is shared data held by the machine, so it is checked for null before the lines
    // below read through it.
    auto save = Save();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->gameProgress.currentStage, 0);
    EXPECT_EQ(save->gameProgress.Coins.Value(), config->StartingCoins.Value());
    EXPECT_EQ(save->gameProgress.Orbs.Value(), config->StartingOrbs.Value());
    // One write covers the whole set-up; a second one on the way to the card would make this 2.
    EXPECT_EQ(cloud->saves, 1);
    EXPECT_EQ(History(), "SPLASH,TITLE");
    // The file on the disk holds the set-up record.
    auto onDisk = Model::SaveFile::Persistence::LoadLocally();
    EXPECT_EQ(onDisk.data->gameProgress.currentStage, 0);
    EXPECT_EQ(onDisk.data->gameProgress.Coins.Value(), config->StartingCoins.Value());
}

TEST_F(LoadingTest, SaveAtStageThreeWritesNothingAndOpensTheUpgradeScreen) {
    WriteSave([](PersistentData& s) {
        s.gameProgress.currentStage = 3;
        s.gameProgress.Coins.SetValue(123);
        // Played today: the hub's day check has no new day to save.
        s.gameProgress.lastDayPlay = Model::SaveFile::DateTime::Now();
    });
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    // Counted from the fixture's creation, so the save placed on the disk by WriteSave must not
    // show up here either.
    EXPECT_EQ(cloud->saves, 0);
    EXPECT_EQ(History(), "SPLASH,UPGRADE");
    EXPECT_EQ(Save()->gameProgress.currentStage, 3);
    EXPECT_EQ(Save()->gameProgress.Coins.Value(), 123);
    // The upgrade screen leads to play through the card.
    auto* upgrade = Machine()->GetData<UI::UpgradeView>().Get();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->CoinsText->GetText(), "123");
    upgrade->PlayButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(StateName(), "TITLE");
}

TEST_F(LoadingTest, MutedMusicInTheSaveStartsSilentAndSettingsShowTheOffIcon) {
    WriteSave([](PersistentData& s) {
        s.gameProgress.currentStage = 2;
        s.preferences.MusicVolume = 0.0f;
        s.preferences.SFXVolume = 0.5f;
    });
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    // Exact float comparison works because 0 and 0.5 have exact binary forms and should arrive
    // unchanged from the save.
    EXPECT_EQ(Sfx().MusicVolume(), 0.0f);
    EXPECT_EQ(Sfx().SfxVolume(), 0.5f);

    Machine()->ChangeState(MainMachineState::SETTINGS);
    Frames(1);
    auto* view = scene.FindObjectOfType<UI::SettingsView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->MusicOnImage->IsEnabled());
    EXPECT_TRUE(view->MusicOffImage->IsEnabled());
    EXPECT_TRUE(view->SfxOnImage->IsEnabled());  // 0.5 counts as on

    // A toggle is saved at once: 0.5 -> 0, 0 -> 1.
    const int before = cloud->saves;
    view->SfxButton->onClick.Invoke();
    view->MusicButton->onClick.Invoke();
    EXPECT_EQ(Sfx().SfxVolume(), 0.0f);
    EXPECT_EQ(Sfx().MusicVolume(), 1.0f);
    // Compared with the count taken just before the clicks, because this save leaves lastDayPlay
    // unset and the hub's day check may already have written once. Two toggles then add exactly
    // two writes.
    EXPECT_EQ(cloud->saves, before + 2);
    auto onDisk = Model::SaveFile::Persistence::LoadLocally();
    EXPECT_EQ(onDisk.data->preferences.SFXVolume, 0.0f);
    EXPECT_EQ(onDisk.data->preferences.MusicVolume, 1.0f);
    EXPECT_TRUE(view->MusicOnImage->IsEnabled());
    EXPECT_TRUE(view->SfxOffImage->IsEnabled());

    // Settings was entered from the upgrade screen, so closing it has to lead back there and not
    // to the card.
    view->CloseX->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(StateName(), "UPGRADE");
}

TEST_F(LoadingTest, ProgressTextsReachTheSplashInOrder) {
    Start();
    std::vector<std::string> seen;
    // Added after Start but before any frame runs, so texts sent while frames are stepped are
    // caught. The handler holds a reference to the local vector and must not be called after this
    // test returns.
    auto watch = Corvane::Runtime::CvMain::OnPercentageUpdated().Add(
        [&](const std::string& t) { seen.push_back(t); });
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    // Guards the iterator arithmetic below: with fewer than three texts, end() - 3 would point
    // before the beginning.
    ASSERT_GE(seen.size(), 3u);
    // Only the tail is fixed; earlier percentages may vary in number and value.
    EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()),
              (std::vector<std::string>{"95%", "99%", "100%"}));
    // The splash clears the callback when it goes.
    EXPECT_FALSE(Corvane::Runtime::CvMain::OnPercentageUpdated().HasHandlers());
}

TEST_F(LoadingTest, FailureWhileLoadingShowsTheErrorWithARetryThatCarriesOn) {
    Start();
    Frames(1);  // the entry has published the configuration
    // Keeps the configuration so that the same one can be put back before the retry.
    auto published = Model::Constants::Config;
    Model::Constants::Config.reset();  // the loading steps cannot go on without it
    // 120 frames of 1/60 s make two seconds. The count is fixed because the expected result is
    // that the state does not change, which leaves RunUntil nothing to wait for.
    for (int i = 0; i < 120; ++i)
        Frames(1);
    EXPECT_EQ(StateName(), "SPLASH");
    auto* splash = scene.FindObjectOfType<UI::SplashView>();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->errorPanel);
    EXPECT_TRUE(splash->errorPanel->ActiveSelf());
    EXPECT_NE(splash->errorText->GetText().find("configuration"), std::string::npos);
    EXPECT_TRUE(Logged("LoadingBehaviour: RemoteConfigDidLoad failed"));

    // Has to come before the click, or the retried step would meet the same missing configuration.
    Model::Constants::Config = published;
    splash->retryButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    EXPECT_EQ(Save()->gameProgress.currentStage, 0);
}

// ---- the testers' launch switches ----

struct LaunchCase {
    const char* name;
    bool clearSave;
    // 0 leaves the stage as it is: "None" keeps a saved 3, while a level of 2 over a saved 7 gives
    // 2.
    int startingLevel;
    bool unlockWeapons;
    int savedStage;  // -1: no save on the disk
    int stage;       // the stage the save holds afterwards
    // In the table, stage 0 goes with the card and a higher stage with the upgrade screen.
    MainMachineState firstScreen;
    bool everyGunUnlocked;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages in place of the struct's raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class LaunchSwitches : public LoadingTest, public ::testing::WithParamInterface<LaunchCase> {
protected:
    // Collects files whose name starts with the prefix: rfind with position 0 can match only at
    // the beginning. The folder belongs to this one test, so files from other cases cannot appear
    // in it.
    std::vector<std::filesystem::path> SetAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind("gamesave.save.cleared-", 0) == 0)
                found.push_back(e.path());
        return found;
    }
    // A gun with no progress entry counts as locked, so a save that never recorded a weapon gives
    // false.
    bool EveryGunUnlocked(const PersistentData& save) const {
        for (const auto& gun : config->Guns) {
            const auto* weapon = save.gameProgress.weaponProgress.Find(gun->name);
            if (!weapon || !weapon->Unlocked)
                return false;
        }
        return true;
    }
};

TEST_P(LaunchSwitches, ReachTheStateTheyNameAndSaveIt) {
    const LaunchCase& c = GetParam();
    // With -1 nothing is written and the game meets an empty folder, which differs from a save at
    // stage 0.
    if (c.savedStage >= 0) {
        WriteSave([&](PersistentData& s) {
            s.gameProgress.currentStage = c.savedStage;
            // A marker amount, looked for again in the file set aside to show that it is the old
            // save and not a copy of the new one.
            s.gameProgress.Coins.SetValue(4321);
        });
    }
    Controllers::StartUpSwitches switches;
    switches.ClearSave = c.clearSave;
    switches.StartingLevel = c.startingLevel;
    switches.UnlockWeapons = c.unlockWeapons;
    Start(switches);
    ASSERT_TRUE(RunUntil(c.firstScreen));
    // StateName() is the screen just reached, so this demands exactly one step after the splash,
    // with no other screen in between.
    EXPECT_EQ(History(), std::string("SPLASH,") + StateName());
    EXPECT_EQ(Save()->gameProgress.currentStage, c.stage);
    EXPECT_EQ(EveryGunUnlocked(*Save()), c.everyGunUnlocked);
    if (c.clearSave) {
        EXPECT_EQ(Save()->gameProgress.Coins.Value(), config->StartingCoins.Value());
    }

    // What a later launch finds on the disk.
    auto onDisk = Model::SaveFile::Persistence::LoadLocally();
    EXPECT_EQ(onDisk.data->gameProgress.currentStage, c.stage);
    EXPECT_EQ(EveryGunUnlocked(*onDisk.data), c.everyGunUnlocked);

    // Starting over keeps the old save beside the new one, readable.
    auto aside = SetAside();
    // Clearing sets a file aside only if there was one: "ClearWithoutASave" must leave none, and
    // neither may a starting level written over a save.
    if (c.clearSave && c.savedStage >= 0) {
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream in(aside[0], std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        auto old = Model::SaveFile::DecodeSave(bytes);
        ASSERT_TRUE(old.data);
        // For "All" the file set aside still holds stage 6 while the new save holds 4.
        EXPECT_EQ(old.data->gameProgress.currentStage, c.savedStage);
        EXPECT_EQ(old.data->gameProgress.Coins.Value(), 4321);
    } else {
        EXPECT_TRUE(aside.empty());
    }
}

// "All" shows the switches combined: the save at stage 6 is set aside, the fresh one gets the
// starting coins, stage 4 and every gun unlocked. The lambda turns each name into part of the
// test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchSwitches,
    ::testing::Values(
        LaunchCase{"None", false, 0, false, 3, 3, MainMachineState::UPGRADE, false},
        LaunchCase{"ClearSave", true, 0, false, 3, 0, MainMachineState::TITLE, false},
        LaunchCase{"ClearWithoutASave", true, 0, false, -1, 0, MainMachineState::TITLE, false},
        LaunchCase{"StartingLevelOnANewSave", false, 5, false, -1, 5, MainMachineState::UPGRADE,
                   false},
        LaunchCase{"StartingLevelOverASave", false, 2, false, 7, 2, MainMachineState::UPGRADE,
                   false},
        LaunchCase{"UnlockWeapons", false, 0, true, 3, 3, MainMachineState::UPGRADE, true},
        LaunchCase{"All", true, 4, true, 6, 4, MainMachineState::UPGRADE, true}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Ombrel::Screens::Testing
