// The stage-start card, pausing and resuming a match, and the pause screen's ways out,
// through the real main state machine.
#include <gtest/gtest.h>

#include "model/main_machine/messages.h"
#include "presentation/ui_animations/ui_animations.h"
#include "screens/playing/pause_view.h"
#include "screens/startup/startup_views.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

// Moves the game between the card, the match and the pause screen, then checks the state name and
// the time scale. Pauses come from state changes or from messages, and the ways out from the pause
// screen's own buttons. Pause searches the scene on each call, so it returns null once the view
// has gone.
class PauseFlowTest : public GameFixture {
protected:
    void ToPlaying() {
        Start();
        ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
    }
    UI::PauseView* Pause() { return scene.FindObjectOfType<UI::PauseView>(); }
};

TEST_F(PauseFlowTest, CardWaitsItsFullTimeInRealTimeEvenWhenTheGameIsPaused) {
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    auto* card = scene.FindObjectOfType<UI::TitleView>();
    ASSERT_NE(card, nullptr);
    const int frames = static_cast<int>(card->AnimationDuration / kFrame);
    // With game time at a standstill, only real time can bring the card to its end.
    scene.GetTime().SetTimeScale(0.0f);
    // The checks bracket the end of the card: if it lasts 120 frames, the state is still TITLE
    // after 117 and PLAYING by 122.
    Frames(frames - 3);
    EXPECT_EQ(StateName(), "TITLE");
    Frames(5);
    EXPECT_EQ(StateName(), "PLAYING");
}

TEST_F(PauseFlowTest, PausingStopsTimeAndResumingStartsIt) {
    ToPlaying();
    EXPECT_EQ(TimeScale(), 1.0f);
    Machine()->ChangeState(MainMachineState::PAUSED);
    Frames(1);
    EXPECT_EQ(TimeScale(), 0.0f);
    ASSERT_NE(Pause(), nullptr);
    Pause()->CloseButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(StateName(), "PLAYING");
    EXPECT_EQ(TimeScale(), 1.0f);
    // Gone once its outro has played.
    Frames(static_cast<int>(Util::UIAnimations::UIAnimations::kMaxOutroSeconds / kFrame) + 1);
    // The cast above rounds down, so the extra frame makes sure the longest outro is over.
    EXPECT_EQ(Pause(), nullptr);
}

// Pauses are counted: the screen makes 1, the message 2, its end 1 again, and leaving the screen
// 0. A plain flag would restart time at the first unpause.
TEST_F(PauseFlowTest, TwoOutstandingPausesKeepTimeStoppedUntilBothEnd) {
    ToPlaying();
    Machine()->ChangeState(MainMachineState::PAUSED);
    Frames(1);
    // Another pause source (an advert) starts and ends while the pause screen is up.
    Machine()->SendMessage(Controllers::MainMachine::PauseGameMsg{});
    Machine()->SendMessage(Controllers::MainMachine::UnpauseGameMsg{});
    EXPECT_EQ(TimeScale(), 0.0f);
    Machine()->ChangeState(MainMachineState::PLAYING);
    Frames(1);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(PauseFlowTest, RetryLandsOnTheCardAndHomeOnTheUpgradeScreen) {
    struct Case {
        const char* button;
        const char* state;
    };
    for (const Case c : {Case{"retry", "TITLE"}, Case{"home", "UPGRADE"}}) {
        SCOPED_TRACE(c.button);
        // Only the first pass starts the game. The second goes on from the card that Retry led to,
        // which runs into a match by itself.
        if (!entry)
            ToPlaying();
        else
            ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
        Machine()->ChangeState(MainMachineState::PAUSED);
        Frames(1);
        ASSERT_NE(Pause(), nullptr);
        auto& button =
            std::string(c.button) == "retry" ? Pause()->RetryButton : Pause()->HomeButton;
        button->onClick.Invoke();
        Frames(1);
        EXPECT_EQ(StateName(), c.state);
        // Both ways out must release the pause, or the next screen would stand still.
        EXPECT_EQ(TimeScale(), 1.0f);
        if (std::string(c.state) == "UPGRADE")
            break;
    }
}

TEST_F(PauseFlowTest, PauseTogglesSaveAtOnce) {
    ToPlaying();
    Machine()->ChangeState(MainMachineState::PAUSED);
    Frames(1);
    // Read after the pause screen is up, so a save made on the way there is not counted.
    const int before = cloud->saves;
    // No frame runs between the click and the checks, so the volume, the preference, the icons and
    // the one save must all be done within the click.
    Pause()->MusicButton->onClick.Invoke();
    EXPECT_EQ(Sfx().MusicVolume(), 0.0f);
    EXPECT_EQ(Save()->preferences.MusicVolume, 0.0f);
    EXPECT_TRUE(Pause()->MusicOffImage->IsEnabled());
    EXPECT_FALSE(Pause()->MusicOnImage->IsEnabled());
    EXPECT_EQ(cloud->saves, before + 1);
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
