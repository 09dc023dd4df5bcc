// The one-time lessons in the real game: none when they are off, the first match's popups
// with input off and the shield lesson waiting its turn, the background during a popup,
// the backup lesson on its one stage, and a term without translation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/localisation/localisation.h"
#include "model/main_machine/messages.h"
#include "screens/playing/play_view.h"
#include "screens/tutorials/backup_tutorial_behaviours.h"
#include "screens/tutorials/tutorial_behaviour.h"
#include "screens/tutorials/tutorial_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

using Controllers::MainMachine::PlayerHand;
using Controllers::MainMachine::RocketBackupTutorialBehaviour;

class TutorialsTest : public GameFixture {
protected:
    // A fresh save starts in the match; a stage of its own is played from the hub.
    void ToMatch(int stage = -1, bool firstPlaySeen = false) {
        const bool returning = stage >= 0 || firstPlaySeen;
        if (returning)
            WriteSave([&](PersistentData& save) {
                save.gameProgress.currentStage = stage >= 0 ? stage : 0;
                auto& t = save.gameProgress.tutorialProgress;
                t.BasicGameplay = firstPlaySeen;
                t.UpgradeWeapon = t.UpgradeWall = true;  // the hub lets the player straight on
                save.gameProgress.lastDayPlay = Model::SaveFile::DateTime::Now();
            });
        hand = &scene.CreateObject("Hand").AddComponent<PlayerHand>();
        Start();
        if (returning) {
            ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
            Frames(2);
            auto* hub = scene.FindObjectOfType<UI::UpgradeView>();
            ASSERT_NE(hub, nullptr);
            hub->PlayButton->onClick.Invoke();
        }
        ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
        Frames(2);
    }
    UI::TutorialView* Tutorial() {
        auto* v = scene.FindObjectOfType<UI::TutorialView>();
        return v && v->GetObject().ActiveInHierarchy() ? v : nullptr;
    }
    int UpdatesOver(int n) {
        const int before = hand->Updates();
        Frames(n);
        return hand->Updates() - before;
    }
    int FirstShieldStage() {
        for (int s = 0; s < 200; ++s)
            if (config->InGameSettings.FindSpawnPattern(s).shieldedEnemyChance > 0.0f)
                return s;
        return -1;
    }
    PlayerHand* hand = nullptr;
};

TEST_F(TutorialsTest, WithTutorialsOffNoneIsAddedAndInputIsLive) {
    ToMatch(FirstShieldStage());
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_EQ(UpdatesOver(5), 5);
    EXPECT_FALSE(Logged("Tutorial started"));
}

TEST_F(TutorialsTest, TheFirstMatchRunsThreePopupsAndTheShieldLessonStaysIdle) {
    EnableTutorials();
    const int shieldStage = FirstShieldStage();
    ASSERT_GE(shieldStage, 0);
    ToMatch(shieldStage);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_TRUE(Logged("Tutorial started: first_app_opening"));
    EXPECT_FALSE(Logged("Tutorial started: shield"));
    EXPECT_EQ(UpdatesOver(5), 0);
    for (int popup = 0; popup < 3; ++popup) {
        UI::TutorialView* view = Tutorial();
        ASSERT_NE(view, nullptr) << "popup " << popup;
        ASSERT_TRUE(view->Next);
        view->Next->onClick.Invoke();
        Frames(30);
    }
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_TRUE(Logged("Tutorial ended: first_app_opening"));
    EXPECT_EQ(UpdatesOver(5), 5);
    EXPECT_TRUE(Save()->gameProgress.tutorialProgress.BasicGameplay);
    // Found a lesson running when it was added: it waits for a later match, flag unset.
    EXPECT_FALSE(Logged("Tutorial started: shield"));
    EXPECT_FALSE(Save()->gameProgress.tutorialProgress.Shield);
}

TEST_F(TutorialsTest, TheShieldLessonRunsOnAShieldStageWhenNothingElseDoes) {
    EnableTutorials();
    ToMatch(FirstShieldStage(), /*firstPlaySeen*/ true);
    EXPECT_TRUE(Logged("Tutorial started: shield"));
    ASSERT_NE(Tutorial(), nullptr);
    Tutorial()->Next->onClick.Invoke();
    Frames(30);
    EXPECT_TRUE(Save()->gameProgress.tutorialProgress.Shield);
    EXPECT_EQ(UpdatesOver(5), 5);
}

TEST_F(TutorialsTest, TheBackgroundDuringAPopupQuitsTheLessonAndGivesInputBack) {
    EnableTutorials();
    ToMatch();
    ASSERT_NE(Tutorial(), nullptr);
    ASSERT_EQ(UpdatesOver(3), 0);
    std::vector<bool> inputs;
    Machine()->AddMessageHandler<Controllers::MainMachine::EnableInputMsg>(
        [&](const Controllers::MainMachine::EnableInputMsg& m) { inputs.push_back(m.Enable); });
    entry->OnApplicationPause(true);
    EXPECT_TRUE(Logged("Tutorial quit: first_app_opening"));
    ASSERT_FALSE(inputs.empty());
    EXPECT_TRUE(inputs.front()) << "the lesson hands the input back first";
    entry->OnApplicationPause(false);
    Frames(2);
    EXPECT_NE(Tutorial(), nullptr);  // the popup stays
    // A later end reports nothing more, and the next lesson may start.
    for (int i = 0; i < 3 && Tutorial(); ++i) {
        Tutorial()->Next->onClick.Invoke();
        Frames(30);
    }
    EXPECT_FALSE(Logged("Tutorial ended: first_app_opening"));
}

class BackupTutorialStage : public TutorialsTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackupTutorialStage, StartsOnlyOnTheRocketStageItself) {
    EnableTutorials();
    const int rocketStage = config->InGameSettings.BackupRocketsAvailableAfterStage.Value();
    const int stage = rocketStage + GetParam();
    ToMatch(stage, /*firstPlaySeen*/ true);
    // Whatever the match started with is done first.
    while (UI::TutorialView* v = Tutorial()) {
        if (!v->Next)
            break;
        v->Next->onClick.Invoke();
        Frames(30);
    }
    log.Clear();
    Machine()->AddFloatingBehavior<RocketBackupTutorialBehaviour>();
    Frames(2);
    EXPECT_EQ(Logged("Tutorial started: backup"), GetParam() == 0) << "stage " << stage;
    if (GetParam() == 0) {
        Machine()->SendMessage(Controllers::MainMachine::BackupUsedMsg{});
        Frames(2);
        EXPECT_TRUE(Save()->gameProgress.tutorialProgress.UseRocketBackup);
        EXPECT_TRUE(Logged("Tutorial ended: backup"));
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, BackupTutorialStage, ::testing::Values(-1, 0, 1));

// A lesson cut short by its screen never holds the later ones off.
TEST_F(TutorialsTest, ALessonItsScreenEndsLeavesNoLessonRunning) {
    EnableTutorials();
    const int rocketStage = config->InGameSettings.BackupRocketsAvailableAfterStage.Value();
    ToMatch(rocketStage, true);
    while (UI::TutorialView* v = Tutorial()) {
        if (!v->Next)
            break;
        v->Next->onClick.Invoke();
        Frames(30);
    }
    Machine()->AddFloatingBehavior<RocketBackupTutorialBehaviour>();
    Frames(2);
    ASSERT_TRUE(Logged("Tutorial started: backup"));
    Machine()->RemoveFloatingBehavior<RocketBackupTutorialBehaviour>();
    Frames(2);
    auto slot = Machine()->GetData<Controllers::MainMachine::TutorialSlot>();
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->playing);
}

// The hub's weapon guide belongs to the hub: opening the wheel takes it away, whether it was
// showing or still in its lead-in.
class HubGuideThenWheel : public TutorialsTest, public ::testing::WithParamInterface<double> {};

TEST_P(HubGuideThenWheel, TheGuideNeverShowsOverTheWheel) {
    EnableTutorials();
    WriteSave([&](PersistentData& save) {
        save.gameProgress.currentStage = config->RouletteAvailableAfterStage.Value();
        auto& t = save.gameProgress.tutorialProgress;
        t.BasicGameplay = t.LoseCondition = t.FasterBalls = t.SpendMoney = true;
        save.gameProgress.Coins.SetValue(1'000'000);
        save.gameProgress.lastDayPlay = Model::SaveFile::DateTime::Now();
    });
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    Frames(static_cast<int>(GetParam() / kFrame));
    EXPECT_EQ(Tutorial() != nullptr, GetParam() > 2.0);
    auto* hub = scene.FindObjectOfType<UI::UpgradeView>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->RouletteButton && hub->RouletteButton->GetObject().ActiveInHierarchy());
    hub->RouletteButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(MainMachineState::BOOSTERS));
    EXPECT_EQ(Tutorial(), nullptr) << "the guide is drawn over the wheel";
    for (int i = 0; i < 4 * 60; ++i) {
        Frames(1);
        ASSERT_EQ(scene.FindObjectOfType<UI::TutorialView>(), nullptr)
            << "a lesson over the wheel " << i + 1 << " frames after opening it";
    }
    auto slot = Machine()->GetData<Controllers::MainMachine::TutorialSlot>();
    EXPECT_TRUE(!slot || !slot->playing);
}

// In the lead-in, and with the guide up.
INSTANTIATE_TEST_SUITE_P(Moments, HubGuideThenWheel, ::testing::Values(0.5, 2.5));

class TextProbe : public Controllers::MainMachine::TutorialBehaviour {
public:
    using TutorialBehaviour::SetLocalizableText;
};

TEST(TutorialText, ATermWithoutTranslationKeepsTheDesignerText) {
    engine::Scene scene;
    auto& text = scene.CreateObject("Tip").AddComponent<engine::ui::Text>();
    text.SetText("designer words");
    engine::Localisation::Shared().LoadLanguage("en", R"({"tip_known": "Known"})");
    engine::Localisation::Shared().SetLanguage("en");
    TextProbe::SetLocalizableText(text, "tip_never_translated");
    EXPECT_EQ(text.GetText(), "designer words");
    EXPECT_EQ(text.Term(), "");
    TextProbe::SetLocalizableText(text, "tip_known");
    EXPECT_EQ(text.Term(), "tip_known");
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
