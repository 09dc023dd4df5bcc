// Popups swallow every touch: a grid of taps over the whole screen, around each popup's own
// buttons, changes nothing underneath -- the hub's carousels and selection, the shooter, the
// machine's state.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/shooting/player.h"
#include "presentation/hud/gameplay_view.h"
#include "screens/playing/pause_view.h"
#include "screens/quit/quit_confirm_view.h"
#include "screens/startup/startup_views.h"
#include "screens/upgrade/upgrade_view.h"
#include "tests/screens/support/touch_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

// Raises one popup over its screen, taps a grid across it and checks that what lies underneath is
// unchanged. The parameter picks the popup: Open brings the machine to the right screen and raises
// it, Look copies the values a stray tap could move, and the test compares a copy from before the
// taps with one from after. Both copies must be taken at rest, since a row still gliding would
// look like a change made by a tap. A separate test holds a finger on the match's pause button and
// checks that the shooter does not start to aim.
enum class Popup { SettingsOverHub, QuitOverHub, QuitOverTitle, PauseOverMatch };

// The array is indexed by the enumerator's value, so a new popup needs its name here at the same
// position. The text also becomes the suffix of the parameterised test's name, so it must stay a
// plain identifier.
void PrintTo(Popup p, std::ostream* os) {
    const char* names[] = {"SettingsOverHub", "QuitOverHub", "QuitOverTitle", "PauseOverMatch"};
    *os << names[static_cast<int>(p)];
}

// What a stray tap could change under a popup.
struct Underneath {
    // The defaults stand for a screen that is not there: over the title no hub or match is read,
    // and both copies keep -1 and 0.
    std::string state;
    int gun = -1, character = -1;
    float gunRow = 0.0f, characterRow = 0.0f;
    std::string selectedGun, selectedCharacter;
    bool aiming = false, shooting = false;
    // Compares the floats exactly too, which is why the rows have to be at rest. A new field joins
    // the comparison by itself but has to be added to PrintTo by hand.
    bool operator==(const Underneath&) const = default;
};

// GoogleTest finds this overload by argument lookup and prints both copies with it when they
// differ.
void PrintTo(const Underneath& u, std::ostream* os) {
    *os << u.state << " gun " << u.gun << " at " << u.gunRow << ", character " << u.character
        << " at " << u.characterRow << ", " << u.selectedGun << "/" << u.selectedCharacter
        << (u.aiming ? ", aiming" : "") << (u.shooting ? ", shooting" : "");
}

class PopupTouchTest : public TouchFixture, public ::testing::WithParamInterface<Popup> {
protected:
    // Opens the popup over its screen; returns the popup's root.
    engine::SceneObject* Open(Popup popup) {
        // Neither this case nor the match writes a save first; only the hub cases need one
        // prepared, and they write it before Start.
        if (popup == Popup::QuitOverTitle) {
            Start();
            if (!RunUntil(MainMachineState::TITLE))
                return nullptr;
        } else if (popup == Popup::PauseOverMatch) {
            Start();
            if (!RunUntil(MainMachineState::PLAYING))
                return nullptr;
            Frames(300);  // the first rows in, the shooter's turn
            input.BeginFrame();
            Back();
        } else {
            WriteSave([](PersistentData& save) {
                save.gameProgress.currentStage = 3;
                save.gameProgress.GetCharacterProgress("Kripp").Unlocked = true;
                // Played today: no daily reward popup over the hub.
                save.gameProgress.lastDayPlay = Model::SaveFile::DateTime::Now();
            });
            Start();
            if (!RunUntil(MainMachineState::UPGRADE))
                return nullptr;
            Frame();
            // Settings is a state of the machine, so a state change opens it; the quit question
            // comes from the Back press below.
            if (popup == Popup::SettingsOverHub)
                Machine()->ChangeState(MainMachineState::SETTINGS);
        }
        // The pause case is left out because it has already pressed Back in its own branch.
        if (popup == Popup::QuitOverHub || popup == Popup::QuitOverTitle)
            Back();
        Frames(60);  // intros played, rows at rest
        input.BeginFrame();
        // The three views are unrelated types here, so they meet in the common base pointer.
        engine::Object* view = nullptr;
        switch (popup) {
            case Popup::SettingsOverHub:
                view = scene.FindObjectOfType<UI::SettingsView>();
                break;
            case Popup::PauseOverMatch:
                view = scene.FindObjectOfType<UI::PauseView>();
                break;
            default:
                view = scene.FindObjectOfType<UI::QuitConfirmView>();
        }
        // A cast of null gives null, so a popup that failed to open returns nullptr and stops the
        // test at its first assertion.
        auto* component = dynamic_cast<engine::Component*>(view);
        return component ? &component->GetObject() : nullptr;
    }

    Underneath Look() {
        Underneath u;
        u.state = StateName();
        // Asks before fetching, because the hub's view is not among the machine's data in each
        // case.
        if (Machine()->HasData("Ombrel.UI.UpgradeView"))
            if (UI::UpgradeView* hub = Machine()->GetData<UI::UpgradeView>().Get()) {
                u.gun = hub->GunCarousel->SelectedGunIndex();
                // The row's offset shows a drag that moved the carousel without changing the
                // selected index.
                u.gunRow = hub->GunCarousel->Container->anchoredPosition.x;
                u.character = hub->CharacterCarousel->SelectedCharacterIndex();
                u.characterRow = hub->CharacterCarousel->Container->anchoredPosition.x;
            }
        if (Machine()->HasData("Ombrel.UI.PlayView"))
            if (UI::PlayView* match = Machine()->GetData<UI::PlayView>().Get())
                if (auto* player = match->GameController->player.Get()) {
                    u.aiming = player->IsAiming();
                    u.shooting = player->IsShooting();
                }
        const auto& progress = Save()->gameProgress;
        u.selectedGun = progress.selectedGunId.value_or("");
        u.selectedCharacter = progress.selectedCharacterId.value_or("");
        return u;
    }
};

// The count guards against an empty pass: 9 * 18 / 2 is 81, so at least 82 taps must have landed
// outside the popup's buttons.
TEST_P(PopupTouchTest, TapsAllOverThePopupChangeNothingUnderIt) {
    engine::SceneObject* popup = Open(GetParam());
    ASSERT_NE(popup, nullptr);
    const Underneath before = Look();
    const int tapped = TapGridAround(*popup);
    Frames(60);  // anything a tap set moving comes to rest
    EXPECT_GT(tapped, 9 * 18 / 2);
    EXPECT_EQ(Look(), before);
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupTouchTest,
                         ::testing::Values(Popup::SettingsOverHub, Popup::QuitOverHub,
                                           Popup::QuitOverTitle, Popup::PauseOverMatch),
                         [](const auto& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The match's own buttons: pressing pause is not the start of an aim.
TEST_F(PopupTouchTest, APressOnTheHudsPauseButtonIsNotAnAim) {
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
    Frames(300);  // the first rows in, the shooter's turn
    input.BeginFrame();
    auto& match = *Machine()->GetData<UI::PlayView>().Get();
    auto* pause = match.GameplayView->pauseButton.Get();
    ASSERT_NE(pause, nullptr);
    // Taken from the laid-out bounds, so the press follows the button if the layout moves.
    const engine::Vector2 at =
        pause->GetComponent<engine::ui::RectTransform>()->ScreenBounds().Center();
    input.TouchDown(1, at);
    Frame();
    // Read while the finger is still down, since an aim would show during the hold; the release
    // then completes the press and pauses the match.
    EXPECT_FALSE(match.GameController->player->IsAiming());
    input.TouchUp(1, at);
    Frame();
    EXPECT_EQ(StateName(), "PAUSED");
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
