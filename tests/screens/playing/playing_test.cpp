// A match hosted by the real playing states: the controller initialised once per attempt,
// input given only while play is live, the display's counters, the stage's end.
#include <gtest/gtest.h>

#include "gameplay/board/board.h"
#include "model/main_machine/messages.h"
#include "screens/common/failed_game_param.h"
#include "screens/playing/pause_view.h"
#include "screens/playing/play_view.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

using Controllers::MainMachine::PlayerHand;

class PlayingTest : public GameFixture {
protected:
    void ToPlaying() {
        hand = &scene.CreateObject("Hand").AddComponent<PlayerHand>();
        Start();
        ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
        Frames(2);
        view = scene.FindObjectOfType<UI::PlayView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->GameController);
    }
    // Hand updates over `n` frames.
    int UpdatesOver(int n) {
        const int before = hand->Updates();
        Frames(n);
        return hand->Updates() - before;
    }
    PlayerHand* hand = nullptr;
    UI::PlayView* view = nullptr;
};

TEST_F(PlayingTest, PausedAndBackStopsTimeBlocksInputAndKeepsTheMatch) {
    ToPlaying();
    auto* controller = view->GameController.Get();
    const auto* results = controller->Results();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(UpdatesOver(10), 10);  // input is live from the first frame
    EXPECT_EQ(TimeScale(), 1.0f);

    view->GameplayView->pauseButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(StateName(), "PAUSED");
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(UpdatesOver(10), 0);

    scene.FindObjectOfType<UI::PauseView>()->CloseX->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(StateName(), "PLAYING");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(UpdatesOver(10), 10);
    // The same view, controller and attempt.
    EXPECT_EQ(scene.FindObjectOfType<UI::PlayView>(), view);
    EXPECT_EQ(view->GameController.Get(), controller);
    EXPECT_EQ(controller->Results(), results);
}

TEST_F(PlayingTest, AStrayEnableCannotPreEnableInputAgainstALaterBlock) {
    ToPlaying();
    Machine()->SendMessage(Controllers::MainMachine::EnableInputMsg(true));
    Machine()->SendMessage(Controllers::MainMachine::EnableInputMsg(false));
    EXPECT_EQ(UpdatesOver(5), 0);
    Machine()->SendMessage(Controllers::MainMachine::EnableInputMsg(true));
    EXPECT_EQ(UpdatesOver(5), 5);
}

// The hand is looked up once, when play starts, not searched for every frame; a hand that
// goes takes the input with it.
TEST_F(PlayingTest, TheHandIsTheOneFoundWhenPlayStarts) {
    ToPlaying();
    EXPECT_EQ(UpdatesOver(3), 3);
    PlayerHand& late = scene.CreateObject("LateHand").AddComponent<PlayerHand>();
    scene.DestroyImmediate(&hand->GetObject());
    Frames(3);
    EXPECT_EQ(late.Updates(), 0);
}

TEST_F(PlayingTest, RetryMessageRestartsTheStageWithAFreshRecord) {
    ToPlaying();
    const auto* first = view->GameController->Results();
    Machine()->SendMessage(Controllers::MainMachine::RetryStageMsg{});
    EXPECT_NE(view->GameController->Results(), first);
}

TEST_F(PlayingTest, StageEndsHandTheResultsOnAndMarkTheGearUsed) {
    ToPlaying();
    auto* controller = view->GameController.Get();
    controller->OnGameOver.Invoke(true);
    Frames(1);
    EXPECT_EQ(StateName(), "FAILED_STAGE");
    EXPECT_EQ(TimeScale(), 0.0f);  // the failure screen pauses the match
    EXPECT_EQ(UpdatesOver(3), 0);
    Machine()->ChangeState(MainMachineState::UPGRADE);
    Frames(1);
    auto& saved = Save()->gameProgress;
    EXPECT_TRUE(saved.GetWeaponProgress(*saved.selectedGunId).HasBeenUsed);
    EXPECT_TRUE(saved.GetCharacterProgress(*saved.selectedCharacterId).HasBeenUsed);
    // The view goes with its playfield and display.
    EXPECT_EQ(scene.FindObjectOfType<UI::PlayView>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<UI::Gameplay::GameplayView>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Ombrel::Gameplay::Board>(), nullptr);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(PlayingTest, CoinsOfTheRunningStageShowOnTopOfTheSavedCoins) {
    ToPlaying();
    const int coins = Save()->gameProgress.Coins.Value();
    EXPECT_EQ(view->GameplayView->moneyText->GetText(), std::to_string(coins));
    Machine()->SendMessage(Controllers::MainMachine::CoinsEarnedMsg{3.0f, 12});
    EXPECT_EQ(view->GameplayView->moneyText->GetText(), std::to_string(coins + 12));
    EXPECT_EQ(Save()->gameProgress.Coins.Value(), coins);  // credited only at the stage's end
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
