// The back key on every kind of screen, through the real game: what it does on top of each,
// and the quit question it asks on the title and the hub.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/platform/quit_request.h"
#include "screens/playing/play_view.h"
#include "screens/quit/quit_confirm_view.h"
#include "screens/startup/startup_views.h"
#include "tests/screens/support/touch_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

// Sends the back key to the running game and checks the state it leads to and the line it logs.
// ToHub and ToMatch bring the game to a starting screen. The parameterised suite goes on from
// there through Reach and presses Back once per screen, while the single tests follow the pause
// and the quit question through several steps.
class BackButtonTest : public TouchFixture {
protected:
    void ToHub() {
        WriteSave([](PersistentData& save) {
            save.gameProgress.currentStage = 3;
            save.gameProgress.lastDayPlay = Model::SaveFile::DateTime::Now();  // no daily popup
        });
        Start();
        ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
        Frame();
    }
    // Without the save that ToHub writes, the started game runs on into a match by itself.
    void ToMatch() {
        Start();
        ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
        Frame();
    }
    // A view that still exists but is inactive counts as closed, so null means that no question is
    // showing.
    UI::QuitConfirmView* Quit() {
        auto* view = scene.FindObjectOfType<UI::QuitConfirmView>();
        return view != nullptr && view->GetObject().ActiveInHierarchy() ? view : nullptr;
    }
    void Change(MainMachineState state) {
        Machine()->ChangeState(state);
        Frames(2);
    }
};

// The places Reach can bring the game to before Back is pressed.
enum class On { Splash, Match, PauseScreen, FailureScreen, SettingsOverHub, WeaponScreen, Hub };

// The logged text must be absent before Back and present after it, which ties it to that one
// press.
struct BackCase {
    const char* name;
    On on;
    const char* after;  // the state after one Back
    const char* logged;
};

// Lets gtest print a case by its name instead of its raw bytes. It is found through the argument's
// namespace, so it has to stay in the one that holds BackCase.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackOnEveryScreen : public BackButtonTest, public ::testing::WithParamInterface<BackCase> {
protected:
    void Reach(On on) {
        // There is no default, so a compiler that checks enum switches can point out a value added
        // to On but not handled here.
        switch (on) {
            case On::Splash:
                Start();
                Frames(2);
                return;
            case On::Match:
                return ToMatch();
            case On::PauseScreen:
                ToMatch();
                return Change(MainMachineState::PAUSED);
            case On::FailureScreen:
                ToMatch();
                // Fires the controller's game-over event directly, which brings up the failure
                // screen without playing a match to its loss.
                Machine()->GetData<UI::PlayView>()->GameController->OnGameOver.Invoke(false);
                Frames(2);
                return;
            case On::SettingsOverHub:
                ToHub();
                return Change(MainMachineState::SETTINGS);
            case On::WeaponScreen:
                ToHub();
                return Change(MainMachineState::WEAPON_SELECT);
            case On::Hub:
                return ToHub();
        }
    }
};

TEST_P(BackOnEveryScreen, GoesBackFromWhatIsOnTopAndNowhereFromWhatMustNotBeLeft) {
    const BackCase& c = GetParam();
    Reach(c.on);
    // If the way to the screen had already logged this text, finding it afterwards would prove
    // nothing.
    ASSERT_FALSE(LoggedBack(c.logged));
    Back();
    Frames(2);
    EXPECT_EQ(StateName(), c.after);
    EXPECT_TRUE(LoggedBack(c.logged));
}

// For the splash and the failure screen the state must not change. The hub also stays at UPGRADE,
// because the question opens over it, so there only the log line tells the two outcomes apart. The
// lambda turns each name into a test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Screens, BackOnEveryScreen,
    ::testing::Values(
        BackCase{"Splash", On::Splash, "SPLASH", "nothing to go back from"},
        BackCase{"Match", On::Match, "PAUSED", "paused the match"},
        BackCase{"PauseScreen", On::PauseScreen, "PLAYING", "closed the pause screen"},
        BackCase{"FailureScreen", On::FailureScreen, "FAILED_STAGE", "nothing to go back from"},
        BackCase{"Settings", On::SettingsOverHub, "UPGRADE", "closed the settings"},
        BackCase{"WeaponScreen", On::WeaponScreen, "UPGRADE", "went back to the hub"},
        BackCase{"Hub", On::Hub, "UPGRADE", "asked whether to quit"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second Back has to undo exactly what the first one did: a pause counted twice would leave
// time at 0.
TEST_F(BackButtonTest, PausingByBackIsTheCountedPauseOfThePauseButton) {
    ToMatch();
    Back();
    EXPECT_EQ(StateName(), "PAUSED");
    EXPECT_EQ(TimeScale(), 0.0f);
    Back();
    EXPECT_EQ(StateName(), "PLAYING");
    EXPECT_EQ(TimeScale(), 1.0f);
}

// Tries both ways of declining, with the question opened afresh for each. The state stays UPGRADE
// and no quit request may be left behind.
TEST_F(BackButtonTest, OnTheHubAsksBeforeQuittingAndBackOrNoCloseTheQuestion) {
    ToHub();
    Back();
    ASSERT_NE(Quit(), nullptr);
    Back();
    Frames(30);  // its outro, if any
    EXPECT_EQ(Quit(), nullptr);
    EXPECT_TRUE(LoggedBack("closed the quit confirmation"));
    Back();
    ASSERT_NE(Quit(), nullptr);
    Quit()->NoButton->Press();
    Frames(30);
    EXPECT_EQ(Quit(), nullptr);
    EXPECT_EQ(StateName(), "UPGRADE");
    EXPECT_FALSE(engine::QuitRequest::Of(scene).Requested());
}

// Reads the request recorded for the scene, so the test sees the answer without the process
// ending.
TEST_F(BackButtonTest, YesAsksThePlatformToQuit) {
    ToHub();
    Back();
    ASSERT_NE(Quit(), nullptr);
    Quit()->YesButton->Press();
    EXPECT_TRUE(engine::QuitRequest::Of(scene).Requested());
}

TEST_F(BackButtonTest, TheStageCardHoldsWhileTheQuestionIsOpen) {
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    Back();
    ASSERT_NE(Quit(), nullptr);
    const float card = scene.FindObjectOfType<UI::TitleView>()->AnimationDuration;
    // Twice the card's duration is well past the point where it would otherwise give way to the
    // match: a card of 2 seconds is held for 4.
    Frames(static_cast<int>(card * 2 / kFrame));
    EXPECT_EQ(StateName(), "TITLE");
    // Closing the question lets the card run out, so the hold is a delay and not a dead end.
    Back();
    EXPECT_TRUE(RunUntil(MainMachineState::PLAYING));
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
