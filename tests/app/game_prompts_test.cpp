// The reminders and the rating prompt in the whole game: an existing player is asked about
// reminders in the game's own dialog; yes installs the timer (in a test folder, through a
// recorded systemctl) and quitting keeps a series; a start from a reminder is reported; the
// review dialog's answer is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/log.h"
#include "engine/platform/platform_host.h"
#include "engine/settings/settings.h"
#include "screens/prompts/prompt_overlay.h"
#include "services/core/cv_main.h"
#include "services/notifications/desktop/reminder_schedule.h"
#include "services/notifications/local_notification_component.h"
#include "services/rating/rating_popup.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Commands = std::vector<std::vector<std::string>>;
using Controllers::MainMachine::MainMachineState;

// Creates just the named folder itself; "data" and "systemd" below it do not exist until the game
// or a test makes them.
fs::path FreshFolder(const std::string& name) {
    return Testing::FreshFolder("prompts", name);
}
using Testing::RunUntil;

// Null when the scene has no prompt overlay. Most callers use the result directly, after waiting
// for the hub.
UI::PromptOverlay* Overlay(GameRoot& root) {
    auto overlays = root.Scene().FindObjectsOfType<UI::PromptOverlay>();
    return overlays.empty() ? nullptr : overlays.front();
}

// Starting at level 3 brings the game to the hub, where the reminder question is asked. `commands`
// is held by reference and must outlive the game, so tests declare it before their GameRoot.
GameRootOptions ExistingPlayer(const fs::path& folder, Commands& commands) {
    GameRootOptions o;
    o.launch.dataDir = folder / "data";
    o.launch.offline = true;
    o.launch.switches.LocalModeOnly = true;
    o.launch.switches.StartingLevel = 3;
    o.display = DisplayKind::None;
    o.reminderUnitFolder = folder / "systemd" / "user";
    // Records each command line instead of running it and reports success, so a test can check
    // what would have reached systemctl.
    o.reminderCommands = [&commands](const std::vector<std::string>& argv) {
        commands.push_back(argv);
        return 0;
    };
    return o;
}

TEST(GamePrompts, AnExistingPlayerSaysYesToRemindersAndQuittingKeepsASeries) {
    engine::LogCapture log;
    const fs::path folder = FreshFolder("yes");
    Commands commands;
    {
        // Leaving this block destroys the game, which is the quitting this test is about; the
        // schedule is read from disk afterwards.
        GameRoot root(ExistingPlayer(folder, commands));
        ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 20));
        root.Frame();
        UI::PromptOverlay* overlay = Overlay(root);
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->Permission(), nullptr) << "the game did not ask";
        EXPECT_TRUE(commands.empty()) << "installed before the answer";
        overlay->Permission()->YesButton.Get()->onClick.Invoke();
        // The answer is given a frame to take effect before the dialog and the commands are
        // checked.
        root.Frame();
        EXPECT_EQ(overlay->Permission(), nullptr);
        ASSERT_EQ(commands.size(), 2u);
        // Just the second command is pinned down: it enables the timer for the user and, with
        // --now, starts it at once.
        EXPECT_EQ(commands[1], (std::vector<std::string>{"systemctl", "--user", "enable", "--now",
                                                         "bounce-bastion-reminders.timer"}));
        // The unit file is really written, but into the test folder, while systemctl is merely
        // recorded.
        EXPECT_TRUE(fs::exists(folder / "systemd/user/bounce-bastion-reminders.timer"));
    }
    std::string error;
    // On failure the result is empty and `error` says why.
    auto kept = Corvane::Runtime::LocalNotification::Desktop::ReminderSchedule::Load(
        folder / "data" / "reminders.json", error);
    ASSERT_TRUE(kept) << error;
    ASSERT_EQ(kept->reminders.size(), 4u);
    EXPECT_EQ(kept->reminders[0].title, "Your wall needs you");
    EXPECT_EQ(kept->reminders[0].customData, "Opened from Notification");

    // Started again from a clicked reminder: nothing is asked, the start is reported.
    GameRootOptions again = ExistingPlayer(folder, commands);
    // The same text as the kept reminder's customData, as if that reminder had been clicked.
    again.launch.openedFromNotification = "Opened from Notification";
    GameRoot root(again);
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 20));
    root.Frame();
    // The yes was kept in the data folder both games share, so the second start does not ask
    // again.
    EXPECT_EQ(Overlay(root)->Permission(), nullptr);
    ASSERT_NE(root.Reminders(), nullptr);
    EXPECT_TRUE(root.Reminders()->HasPermission());
    EXPECT_TRUE(root.Reminders()->OpenedFromNotification());
}

TEST(GamePrompts, ANoRemovesTheTimerAndKeepsNothing) {
    const fs::path folder = FreshFolder("no");
    Commands commands;
    {
        GameRoot root(ExistingPlayer(folder, commands));
        ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 20));
        root.Frame();
        ASSERT_NE(Overlay(root)->Permission(), nullptr);
        Overlay(root)->Permission()->NoButton.Get()->onClick.Invoke();
        root.Frame();
    }
    EXPECT_TRUE(commands.empty());  // nothing was installed, so nothing to remove
    // The unit folder is not even created when the answer is no.
    EXPECT_FALSE(fs::exists(folder / "systemd"));
    std::string error;
    auto kept = Corvane::Runtime::LocalNotification::Desktop::ReminderSchedule::Load(
        folder / "data" / "reminders.json", error);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->reminders.empty());
    // The refusal itself is kept, although there are no reminders to go with it.
    EXPECT_EQ(kept->permission, Corvane::Runtime::LocalNotification::Desktop::Permission::Refused);
}

TEST(GamePrompts, TheReviewDialogsAnswerIsKept) {
    const fs::path folder = FreshFolder("rating");
    // An output stream does not create missing folders, so this has to come before the file is
    // written.
    fs::create_directories(folder / "data");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the game starts. The list of matches is itself text inside the JSON: "[4]" names
    // match 4, used below.
    std::ofstream(folder / "data" / "remote_config.json")
        << R"({"RATING_ENABLED": true, "RATING_MATCH_END": "[4]"})";
    Commands commands;
    GameRootOptions o = ExistingPlayer(folder, commands);
    // ExistingPlayer launches offline; this test needs the connection that the prompt asks for.
    o.launch.offline = false;
    GameRoot root(o);
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 20));
    auto* rating = Corvane::Runtime::CvMain::Inst()->Rating();
    ASSERT_NE(rating, nullptr);
    EXPECT_TRUE(rating->ShouldShowRating());
    // Skips after the configuration checks above, so those still run on a machine without a
    // network.
    if (!Corvane::Runtime::CvMain::Inst()->Network().IsConnected())
        GTEST_SKIP() << "this machine has no network interface; the prompt needs one";
    // Clears the rated mark from the shared settings, so the outcome does not depend on what they
    // held before.
    engine::Settings::Shared().DeleteKey(Corvane::Runtime::Rating::RatingData::kRatedKey);
    // Answers the reminder question first, leaving the overlay free for the rating dialog.
    Overlay(root)->Permission()->NoButton.Get()->onClick.Invoke();
    ASSERT_TRUE(rating->MatchEnd(4, {}));
    root.Frame();
    UI::RatingDialogView* dialog = Overlay(root)->Rating();
    ASSERT_NE(dialog, nullptr);
    // Stars are indexed from 0, so index 3 is the fourth star and the kept answer is 4.
    dialog->Stars[3].Get()->onClick.Invoke();
    dialog->Comment.Get()->SetText("More guns please");
    dialog->SendButton.Get()->onClick.Invoke();
    root.Frame();
    EXPECT_EQ(Overlay(root)->Rating(), nullptr);
    // A new RatingData over the shared settings reads back what was stored, not what the dialog
    // held.
    const auto kept = Corvane::Runtime::Rating::RatingData(engine::Settings::Shared()).KeptAnswer();
    EXPECT_EQ(kept.stars, 4);
    EXPECT_EQ(kept.text, "More guns please");
    // The same call returned true above; once an answer is kept, match 4 no longer brings up the
    // prompt.
    EXPECT_FALSE(rating->MatchEnd(4, {}));
}

// Both questions drawn by the game at the portrait size; BB_UPDATE_SCREENSHOTS=1 writes them to
// docs/screens.
TEST(GamePrompts, BothQuestionsAreDrawnOverTheHub) {
    const fs::path folder = FreshFolder("look");
    Commands commands;
    GameRootOptions o = ExistingPlayer(folder, commands);
    // Replaces the helper's DisplayKind::None, because a screenshot needs a renderer.
    o.display = DisplayKind::Offscreen;
    GameRoot root(o);
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 20));
    for (int i = 0; i < 30; ++i)
        root.Frame();
    const bool update = std::getenv("BB_UPDATE_SCREENSHOTS") != nullptr;
    // Without the variable the pictures go to the test folder, so drawing is still checked and the
    // documentation stays untouched.
    const fs::path shots = update ? fs::path(BB_DOCS_DIR) : folder;
    ASSERT_NE(Overlay(root)->Permission(), nullptr);
    ASSERT_TRUE(root.Host()->GetRenderer().SaveScreenshot(shots / "reminder_permission.png"));
    // A rough test that something was drawn: a blank picture compresses to far less than a
    // detailed one.
    EXPECT_GT(fs::file_size(shots / "reminder_permission.png"), 20'000u);
    Overlay(root)->Permission()->NoButton.Get()->onClick.Invoke();

    // Opens the dialog directly, without the rating rules or a match end. The callback ignores the
    // answer because this test checks drawing alone.
    Overlay(root)->AskForReview([](const Corvane::Runtime::Rating::ReviewAnswer&) {});
    // No frame runs in between, so the dialog must exist as soon as AskForReview returns.
    Overlay(root)->Rating()->Stars[3].Get()->onClick.Invoke();
    Overlay(root)->Rating()->Comment.Get()->SetText("Great bounces!");
    for (int i = 0; i < 10; ++i)
        root.Frame();
    ASSERT_TRUE(root.Host()->GetRenderer().SaveScreenshot(shots / "rating_dialog.png"));
    EXPECT_GT(fs::file_size(shots / "rating_dialog.png"), 20'000u);
}

}  // namespace
}  // namespace Ombrel::App
