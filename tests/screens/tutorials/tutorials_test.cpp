// The one-time lessons in the real game: none when they are off, the first match's popups
// with input off and the shield lesson waiting its turn, the background during a popup,
// the backup lesson on its one stage, and a term without translation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/localisation/localisation.h"
#include "gameplay/board/piece.h"
#include "gameplay/shooting/player.h"
#include "model/main_machine/messages.h"
#include "presentation/hud/backup_ui.h"
#include "screens/playing/backup_behaviour.h"
#include "screens/playing/play_view.h"
#include "screens/tutorials/backup_tutorial_behaviours.h"
#include "screens/tutorials/tutorial_behaviour.h"
#include "screens/tutorials/tutorial_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "tests/screens/support/game_fixture.h"
#include "tests/screens/support/touch_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

using Controllers::MainMachine::BackupBehaviour;
using Controllers::MainMachine::PlayerHand;

class TutorialsTest : public GameFixture {
protected:
    // A fresh save starts in the match; a stage of its own is played from the hub.
    // `more` changes the returning player's save further.
    void ToMatch(int stage = -1, bool firstPlaySeen = false,
                 const std::function<void(PersistentData&)>& more = {}) {
        const bool returning = stage >= 0 || firstPlaySeen;
        if (returning)
            WriteSave([&](PersistentData& save) {
                save.gameProgress.currentStage = stage >= 0 ? stage : 0;
                auto& t = save.gameProgress.tutorialProgress;
                t.BasicGameplay = firstPlaySeen;
                t.UpgradeWeapon = t.UpgradeWall = true;  // the hub lets the player straight on
                save.gameProgress.lastDayPlay = Model::SaveFile::DateTime::Now();
                if (more)
                    more(save);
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
    // Frames until the match's first turn (the backup lessons start there).
    void UntilPlayersTurn() {
        auto* gc = Machine()->GetData<UI::PlayView>()->GameController.Get();
        for (int i = 0; i < 600 && !gc->IsPlayerTurn(); ++i)
            Frames(1);
        ASSERT_TRUE(gc->IsPlayerTurn());
        Frames(1);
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

// Which backup lesson a match meets, through the backup panel itself: only on the slot's own
// stage, the bomber only after the rockets, and none where the slot cannot be used at all.
enum class Lesson { None, Rockets, Bomber };
struct BackupCase {
    const char* name;
    bool bomberStage;  // else the rockets' stage
    int offset;
    bool rocketsDone;
    int rocketUses;
    Lesson expected;
};

void PrintTo(const BackupCase& c, std::ostream* os) {
    *os << c.name;
}

class BackupTutorialStage : public TutorialsTest,
                            public ::testing::WithParamInterface<BackupCase> {};

TEST_P(BackupTutorialStage, TheMatchMeetsTheLessonOnlyWhereItsSlotCanBeCalled) {
    const BackupCase& c = GetParam();
    EnableTutorials();
    auto copy = std::make_shared<Model::GameConfig>(*config);
    copy->InGameSettings.RocketUsesPerStage = Model::RemoteInt::Fixed(c.rocketUses);
    config = copy;
    const auto& settings = config->InGameSettings;
    const int stage = (c.bomberStage ? settings.BackupBomberAvailableAfterStage.Value()
                                     : settings.BackupRocketsAvailableAfterStage.Value()) +
                      c.offset;
    ToMatch(stage, true, [&](PersistentData& save) {
        auto& t = save.gameProgress.tutorialProgress;
        t.LoseCondition = t.FasterBalls = t.Shield = true;
        t.UseRocketBackup = c.rocketsDone;
    });
    EXPECT_FALSE(Logged("Tutorial started: backup")) << "before the player can press anything";
    UntilPlayersTurn();
    EXPECT_EQ(Logged("Tutorial started: backup"), c.expected != Lesson::None);
    auto* panel = Machine()->GetBehavior<BackupBehaviour>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Slots().HasFreeUse(), c.expected != Lesson::None)
        << "a free call comes with the lesson, and only with it";
    if (c.expected == Lesson::None) {
        EXPECT_EQ(Tutorial(), nullptr);
        return;
    }
    ASSERT_NE(Tutorial(), nullptr);
    // The pieces the call meets are weakened for it, once (the bomber's after its crowd).
    const float share =
        c.expected == Lesson::Rockets
            ? Controllers::MainMachine::RocketBackupTutorialBehaviour::kPiecesHealthShare
            : Controllers::MainMachine::BomberBackupTutorialBehaviour::kPiecesHealthShare;
    int pieces = 0;
    for (const auto& h : Machine()->GetData<UI::PlayView>()->GameController->ActivePieces())
        if (const Gameplay::Piece* piece = h.Get()) {
            ++pieces;
            EXPECT_EQ(piece->Health(),
                      static_cast<int>(std::floor(static_cast<float>(piece->MaxHealth()) * share)));
        }
    EXPECT_GT(pieces, 0);
    auto hud = Machine()->GetData<UI::PlayView>()->GameplayView;
    engine::SceneObject* slot =
        c.expected == Lesson::Rockets ? hud->Rockets.Get() : hud->Bomber.Get();
    EXPECT_EQ(Tutorial()->FocusTarget(), slot->GetComponent<UI::BackupUI>()
                                             ->CallBackupButton->GetObject()
                                             .GetComponent<engine::ui::RectTransform>());
}

INSTANTIATE_TEST_SUITE_P(
    Stages, BackupTutorialStage,
    ::testing::Values(BackupCase{"BeforeTheRockets", false, -1, false, 1, Lesson::None},
                      BackupCase{"OnTheRocketsStage", false, 0, false, 1, Lesson::Rockets},
                      BackupCase{"AfterTheRockets", false, 1, false, 1, Lesson::None},
                      BackupCase{"RocketsWithoutUses", false, 0, false, 0, Lesson::None},
                      BackupCase{"OnTheBomberStage", true, 0, true, 1, Lesson::Bomber},
                      BackupCase{"BomberBeforeTheRockets", true, 0, false, 1, Lesson::None},
                      BackupCase{"AfterTheBomber", true, 1, true, 1, Lesson::None}),
    [](const auto& info) { return std::string(info.param.name); });

// On a stage with two lessons the backup one waits for the other, then starts with its free
// call, so neither is lost for a stage that never comes back.
TEST_F(TutorialsTest, TheBackupLessonWaitsForTheShieldLessonThenStarts) {
    EnableTutorials();
    const int stage = FirstShieldStage();
    auto copy = std::make_shared<Model::GameConfig>(*config);
    copy->InGameSettings.BackupRocketsAvailableAfterStage = Model::RemoteInt::Fixed(stage);
    config = copy;
    ToMatch(stage, true, [](PersistentData& save) {
        auto& t = save.gameProgress.tutorialProgress;
        t.LoseCondition = t.FasterBalls = true;
    });
    UntilPlayersTurn();
    ASSERT_TRUE(Logged("Tutorial started: shield"));
    EXPECT_FALSE(Logged("Tutorial started: backup"));
    auto* panel = Machine()->GetBehavior<BackupBehaviour>();
    EXPECT_FALSE(panel->Slots().HasFreeUse());
    Tutorial()->Next->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(Logged("Tutorial started: backup"));
    EXPECT_TRUE(panel->Slots().HasFreeUse());
    EXPECT_TRUE(Save()->gameProgress.tutorialProgress.Shield);
}

// A lesson cut short by its screen never holds the later ones off.
TEST_F(TutorialsTest, ALessonItsScreenEndsLeavesNoLessonRunning) {
    EnableTutorials();
    const int rocketStage = config->InGameSettings.BackupRocketsAvailableAfterStage.Value();
    ToMatch(rocketStage, true);
    UntilPlayersTurn();
    ASSERT_TRUE(Logged("Tutorial started: backup"));
    Machine()->ChangeState(MainMachineState::UPGRADE);
    Frames(2);
    EXPECT_EQ(Tutorial(), nullptr);
    auto slot = Machine()->GetData<Controllers::MainMachine::TutorialSlot>();
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->playing);
    EXPECT_FALSE(Save()->gameProgress.tutorialProgress.UseRocketBackup);
}

// The victory screen stops the game's clock; the tip still pops in, on real time.
TEST_F(TutorialsTest, TheSpendMoneyTipPopsInOverThePausedVictoryScreen) {
    EnableTutorials();
    ToMatch(1, true, [](PersistentData& save) {
        auto& t = save.gameProgress.tutorialProgress;
        t.LoseCondition = t.FasterBalls = t.Shield = true;
    });
    Machine()->GetData<UI::PlayView>()->GameController->OnGameVictory.Invoke();
    ASSERT_TRUE(RunUntil(MainMachineState::VICTORY));
    Frames(2 * 60);
    EXPECT_EQ(TimeScale(), 0.0f);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_TRUE(Logged("Tutorial started: upgrade_screen"));
    EXPECT_NEAR(Tutorial()->Panel->GetTransform().LocalScale().x, 1.0f, 1e-3f);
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
    using Controllers::MainMachine::TutorialSlot;
    EXPECT_TRUE(!Machine()->HasData(std::string(TutorialSlot::kQualifiedName)) ||
                !Machine()->GetData<TutorialSlot>()->playing);
}

// In the lead-in, and with the guide up.
INSTANTIATE_TEST_SUITE_P(Moments, HubGuideThenWheel, ::testing::Values(0.5, 2.5));

// The rockets lesson as a player's finger meets it: the backdrop takes every touch but the
// slot's button, the panel then offers the free call in the cut-out, and that call ends the
// lesson with the input back and the next call paid again.
class BackupLessonTouch : public TouchFixture {};

TEST_F(BackupLessonTouch, TheFingerCallsTheFreeRocketsThroughTheCutOut) {
    EnableTutorials();
    const int rocketStage = config->InGameSettings.BackupRocketsAvailableAfterStage.Value();
    WriteSave([&](PersistentData& save) {
        save.gameProgress.currentStage = rocketStage;
        auto& t = save.gameProgress.tutorialProgress;
        t.BasicGameplay = t.LoseCondition = t.FasterBalls = t.Shield = t.SpendMoney = true;
        t.UpgradeWeapon = t.UpgradeWall = true;
        save.gameProgress.lastDayPlay = Model::SaveFile::DateTime::Now();
    });
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    Frames(2);
    scene.FindObjectOfType<UI::UpgradeView>()->PlayButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
    auto match = Machine()->GetData<UI::PlayView>();
    Gameplay::GameController& gc = *match->GameController.Get();
    for (int i = 0; i < 600 && !gc.IsPlayerTurn(); ++i)
        Frame();
    ASSERT_TRUE(gc.IsPlayerTurn());
    Frame();
    auto* lesson = scene.FindObjectOfType<UI::TutorialView>();
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(Logged("Tutorial started: backup"));
    UI::BackupUI& rockets = *match->GameplayView->Rockets->GetComponent<UI::BackupUI>();
    auto centre = [](engine::ui::Button& b) {
        return b.GetObject().GetComponent<engine::ui::RectTransform>()->ScreenBounds().Center();
    };

    // Anywhere else the backdrop swallows the touch: no aim, no pause.
    auto* pause = match->GameplayView->pauseButton.Get();
    Tap(pause->GetComponent<engine::ui::RectTransform>()->ScreenBounds().Center());
    Tap({kScreen.x / 2, kScreen.y / 2});
    EXPECT_EQ(StateName(), "PLAYING");
    EXPECT_FALSE(gc.player->IsShooting());

    Tap(centre(*rockets.CallBackupButton.Get()));
    ASSERT_EQ(StateName(), "PLAYING_BACKUP");
    EXPECT_TRUE(rockets.FreeButton->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(rockets.OrbButton->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(rockets.AdButton->GetObject().ActiveInHierarchy());
    Frame();
    EXPECT_EQ(lesson->FocusTarget(),
              rockets.FreeButton->GetObject().GetComponent<engine::ui::RectTransform>());
    const int orbs = Save()->gameProgress.Orbs.Value();
    Tap(centre(*rockets.FreeButton.Get()));
    EXPECT_TRUE(Logged("Tutorial ended: backup"));
    EXPECT_TRUE(Save()->gameProgress.tutorialProgress.UseRocketBackup);
    EXPECT_EQ(Save()->gameProgress.Orbs.Value(), orbs);
    EXPECT_FALSE(Machine()->GetBehavior<BackupBehaviour>()->Slots().HasFreeUse());
    Frames(30);
    EXPECT_EQ(scene.FindObjectOfType<UI::TutorialView>(), nullptr);
    EXPECT_EQ(StateName(), "PLAYING");
    // The input is live again: the next turn's finger aims.
    for (int i = 0; i < 1200 && !gc.IsPlayerTurn(); ++i)
        Frame();
    ASSERT_TRUE(gc.IsPlayerTurn());
    input.TouchDown(1, {kScreen.x / 2, kScreen.y * 0.4f});
    Frame();
    EXPECT_TRUE(gc.player->IsAiming());
}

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
