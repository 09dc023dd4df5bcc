// The backup slots in a real match: opening a panel on the player's turn, paying with orbs,
// the store when they are too few, the tutorial's free use, and the counters across a revive
// and a new stage.
#include <gtest/gtest.h>

#include "monetisation/store/purchase_view.h"

#include "gameplay/common/powerup_stats.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/shooting/player.h"
#include "model/main_machine/messages.h"
#include "monetisation/store/purchase_view.h"
#include "presentation/hud/backup_ui.h"
#include "screens/playing/backup_behaviour.h"
#include "screens/playing/play_view.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

using Controllers::MainMachine::GrantFreeBackupMsg;
using Controllers::MainMachine::PlayerHand;
using State = Ombrel::Gameplay::GameController::State;

// Plays a match and drives the two slots by firing their button events, then reads the state name,
// the saved orbs, the slot's usability and the count of power-up runs. ToPlaying must come first:
// it sets view, which Gc and Slot go through, and waits until the player may aim. In the helpers,
// true means the rockets slot and false the bomber slot. Tests run a frame or more before they
// check a change of state.
class BackupFlowTest : public GameFixture {
protected:
    // Dash (rockets, bomber) on a stage where both slots are open, with `orbs`.
    void ToPlaying(int orbs, int stage = 6,
                   Model::SaveFile::GameMode mode = Model::SaveFile::GameMode::Regular) {
        // The save is written before Start, so that the game starts from this stage and orb
        // balance.
        WriteSave([&](PersistentData& save) {
            save.gameProgress.currentStage = stage;
            save.gameProgress.Orbs.SetValue(orbs);
        });
        scene.CreateObject("Hand").AddComponent<PlayerHand>();
        Start();
        // A failed ASSERT in here leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
        // Set on the running game's save at the hub, before the change to TITLE leads into the
        // match.
        Save()->gameProgress.currentGameMode = mode;
        Machine()->ChangeState(MainMachineState::TITLE);
        ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
        view = scene.FindObjectOfType<UI::PlayView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitForAim());
    }
    Ombrel::Gameplay::GameController& Gc() { return *view->GameController.Get(); }
    // Polls for up to 600 frames and returns false if the turn never comes, so a stuck match fails
    // the caller's ASSERT instead of hanging.
    bool WaitForAim() {
        for (int i = 0; i < 600; ++i) {
            if (Gc().Match().turn == State::Aiming && Gc().IsPlayerTurn())
                return true;
            Frames(1);
        }
        return false;
    }
    UI::BackupUI& Slot(bool rockets) {
        auto& object = rockets ? view->GameplayView->Rockets : view->GameplayView->Bomber;
        return *object->GetComponent<UI::BackupUI>();
    }
    // Fires the event itself, not a touch, so a test can also press a slot whose button is not
    // interactable and see that nothing opens.
    void Press(bool rockets) { Slot(rockets).CallBackupButton->onPointerDown.Invoke(); }
    bool PanelOpen(bool rockets) { return Slot(rockets).BackupPanel->ActiveSelf(); }
    bool Shown(const engine::Handle<engine::ui::Button>& b) { return b->GetObject().ActiveSelf(); }
    int Orbs() { return Save()->gameProgress.Orbs.Value(); }
    int Runs(const std::string& name) {
        return Ombrel::Gameplay::PowerupStats::Of(scene).runs[name];
    }
    bool Usable(bool rockets) { return Slot(rockets).CallBackupButton->interactable(); }

    UI::PlayView* view = nullptr;
};

// The price shown is 5, so 20 orbs become 15, and the handler has to count exactly one use.
TEST_F(BackupFlowTest, PayingWithOrbsRunsTheSlotsPowerupOncePerStage) {
    ToPlaying(20);
    int used = 0;
    Machine()->AddMessageHandler<Controllers::MainMachine::BackupUsedMsg>(
        [&](const Controllers::MainMachine::BackupUsedMsg&) { ++used; });
    EXPECT_EQ(Slot(true).PowerupArt(), "icon_powerup_rockets");
    EXPECT_EQ(Slot(true).OrbsCost->GetText(), "5");
    ASSERT_TRUE(Usable(true));
    Press(true);
    Frames(1);
    EXPECT_EQ(StateName(), "PLAYING_BACKUP");
    ASSERT_TRUE(PanelOpen(true));
    EXPECT_TRUE(Shown(Slot(true).OrbButton));
    EXPECT_FALSE(Shown(Slot(true).FreeButton));
    Slot(true).OrbButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Orbs(), 15);
    EXPECT_EQ(used, 1);
    EXPECT_FALSE(PanelOpen(true));
    EXPECT_EQ(StateName(), "PLAYING");
    EXPECT_EQ(Runs("powerup_rockets"), 1);
    EXPECT_EQ(Gc().Match().turn, State::UsingPowerup);
    // Slots are checked only once the turn is back; during UsingPowerup a shut slot could be due
    // to the turn and not to the spent use.
    ASSERT_TRUE(WaitForAim());
    // One rocket use per stage: the first slot stays shut, the second opens.
    EXPECT_FALSE(Usable(true));
    Press(true);
    Frames(1);
    EXPECT_EQ(StateName(), "PLAYING");
    EXPECT_TRUE(Usable(false));
}

// 3 orbs are below the price. The balance is read right after the click and again with the store
// open, so a charge at either point would show.
TEST_F(BackupFlowTest, TooFewOrbsOpenTheStoreChargeNothingAndComeBackToThePanel) {
    ToPlaying(3);
    Press(false);
    Frames(1);
    Slot(false).OrbButton->onClick.Invoke();
    EXPECT_EQ(Orbs(), 3);
    Frames(3);
    EXPECT_TRUE(Logged("Enter State: PLAYING_PURCHASE_COINS"));
    // The store opens over the match; closing it comes back to the open panel, paused no longer.
    auto* store = scene.FindObjectOfType<UI::PurchaseView>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Orbs(), 3);
    store->CloseButton->onClick.Invoke();
    Frames(3);
    EXPECT_EQ(StateName(), "PLAYING_BACKUP");
    EXPECT_TRUE(PanelOpen(false));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Runs("powerup_bomber"), 0);
    Slot(false).CloseButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(StateName(), "PLAYING");
    EXPECT_FALSE(PanelOpen(false));
    // Opening the panel and closing it unpaid spends no use, so the slot can be pressed again.
    EXPECT_TRUE(Usable(false));
}

TEST_F(BackupFlowTest, PressingWhileBulletsFlyDoesNothing) {
    ToPlaying(20);
    ASSERT_TRUE(Gc().player->ShootAt({0.3f, 2.0f}));
    Frames(5);
    // Guards the test's premise: if the turn were still the player's, the press below would say
    // nothing about flying bullets.
    ASSERT_FALSE(Gc().IsPlayerTurn());
    Press(true);
    Frames(1);
    EXPECT_EQ(StateName(), "PLAYING");
    EXPECT_FALSE(PanelOpen(true));
}

// Starting with 0 orbs rules out that the rockets were paid for. The grant is shared by the slots:
// once the rockets have used it, the bomber's panel offers the orb button again.
TEST_F(BackupFlowTest, TheTutorialsFreeUseOffersOnlyTheFreeButtonOnce) {
    ToPlaying(0);
    Machine()->SendMessage(GrantFreeBackupMsg{});
    Press(true);
    Frames(1);
    EXPECT_TRUE(Shown(Slot(true).FreeButton));
    EXPECT_FALSE(Shown(Slot(true).OrbButton));
    EXPECT_FALSE(Shown(Slot(true).AdButton));
    Slot(true).FreeButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Runs("powerup_rockets"), 1);
    ASSERT_TRUE(WaitForAim());
    Press(false);
    Frames(1);
    EXPECT_FALSE(Shown(Slot(false).FreeButton));
    EXPECT_TRUE(Shown(Slot(false).OrbButton));
}

// Stage 4 in challenge mode combines both conditions. The slot objects themselves are inactive,
// which is more than a button that cannot be pressed.
TEST_F(BackupFlowTest, ChallengeMatchesAndEarlyStagesHideTheSlots) {
    ToPlaying(20, 4, Model::SaveFile::GameMode::Challenge);
    EXPECT_FALSE(view->GameplayView->Rockets->ActiveSelf());
    EXPECT_FALSE(view->GameplayView->Bomber->ActiveSelf());
}

// Uses belong to the stage, not to each entry into PLAYING. Going back to PLAYING after Revive
// keeps the rockets shut, while the way through UPGRADE and TITLE opens them again.
TEST_F(BackupFlowTest, ARevivedMatchKeepsItsUsesAndTheNextStageGetsFreshOnes) {
    ToPlaying(20);
    Press(true);
    Frames(1);
    Slot(true).OrbButton->onClick.Invoke();
    Frames(1);
    ASSERT_TRUE(WaitForAim());
    ASSERT_FALSE(Usable(true));
    // Lost and revived: the same stretch of play.
    Gc().OnGameOver.Invoke(false);
    Frames(1);
    ASSERT_EQ(StateName(), "FAILED_STAGE");
    Gc().Revive();
    Machine()->ChangeState(MainMachineState::PLAYING);
    Frames(1);
    ASSERT_TRUE(WaitForAim());
    EXPECT_FALSE(Usable(true));
    // The bomber was not used before the loss, so the revive must leave it open.
    EXPECT_TRUE(Usable(false));
    // A new stage.
    Machine()->ChangeState(MainMachineState::UPGRADE);
    Frames(2);
    Machine()->ChangeState(MainMachineState::TITLE);
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
    // Going to UPGRADE removes the old PlayView, so the pointer has to be fetched again before Gc
    // or Slot is used.
    view = scene.FindObjectOfType<UI::PlayView>();
    ASSERT_TRUE(WaitForAim());
    EXPECT_TRUE(Usable(true));
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
