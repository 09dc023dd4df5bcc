// The debug overlay in the whole game: an edge swipe opens it, its cheats change the save,
// "ResetGame" starts a fresh save at the title, the match offers "NextStage" while it runs, and
// the time scale follows the general module. The panel's picture goes to docs/screens with
// BB_UPDATE_SCREENSHOTS=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/log.h"
#include "engine/platform/platform_host.h"
#include "engine/scene/scene_object.h"
#include "gameplay/match/debug_gameplay_view.h"
#include "model/config/game/constants.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/progress/persistent_data.h"
#include "screens/debug/debug_edge_swipe.h"
#include "screens/debug/debug_view.h"
#include "screens/prompts/prompt_views.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Controllers::MainMachine::MainMachineState;
using Model::SaveFile::PersistentData;

// Each call empties the folder below "bb-debug-<pid>", so a test takes its folder once and hands
// the same path to every game it starts; asking again between two starts would wipe the save.
fs::path FreshFolder(const std::string& name) {
    return Testing::FreshFolder("debug", name);
}
using Testing::RunUntil;

// Everything the game writes is pointed below `folder`, so two games given the same folder share
// one save. `stage` is the starting level: with 3 or 7 the tests wait for UPGRADE, with 0 for the
// title or the match.
GameRootOptions Player(const fs::path& folder, int stage, bool debugTools) {
    GameRootOptions o;
    o.launch.dataDir = folder / "data";
    o.launch.offline = true;
    o.launch.switches.LocalModeOnly = true;
    o.launch.switches.StartingLevel = stage;
    o.launch.debugTools = debugTools;
    o.display = DisplayKind::Offscreen;
    o.reminderUnitFolder = folder / "units";
    // Stands in for running the reminder commands: it reports success (0) and leaves the machine's
    // own timers alone.
    o.reminderCommands = [](const std::vector<std::string>&) { return 0; };
    return o;
}

// Null when the scene has no overlay, which is what the release test looks for.
UI::DebugView* View(GameRoot& root) {
    auto views = root.Scene().FindObjectsOfType<UI::DebugView>();
    return views.empty() ? nullptr : views.front();
}

// A missing overlay also reads as "not shown", so a test expecting false has to check View()
// separately.
bool PanelShown(GameRoot& root) {
    UI::DebugView* view = View(root);
    return view && view->DebugPanel.Get() && view->DebugPanel.Get()->ActiveSelf();
}

// Finds a cheat by the exact name of its scene object, among the direct children of the button
// container. Null when the overlay, the container or the name is missing.
engine::ui::Button* Button(GameRoot& root, const std::string& name) {
    UI::DebugView* view = View(root);
    if (!view || !view->DebugButtonsContainer.Get())
        return nullptr;
    engine::Transform& list = view->DebugButtonsContainer.Get()->GetTransform();
    for (int i = 0; i < list.ChildCount(); ++i) {
        engine::SceneObject& child = list.GetChild(i)->GetObject();
        // A button already marked for destruction counts as gone, even while it is still in the
        // child list.
        if (child.Name() == name && !child.IsDestroying())
            return child.GetComponent<engine::ui::Button>();
    }
    return nullptr;
}

// A swipe on the overlay's edge detector: from `from` to `to` (pixels, y up) in `seconds`.
void Swipe(GameRoot& root, engine::Vector2 from, engine::Vector2 to, float seconds) {
    auto* swipe = root.Scene().FindObjectOfType<Corvane::DebugModule::DebugEdgeSwipe>();
    ASSERT_NE(swipe, nullptr);
    // Press and release get explicit times, so the swipe lasts exactly `seconds` with no frames
    // run in between. Unscaled time keeps a changed time scale out of it.
    const float now = root.Scene().GetTime().UnscaledTime();
    swipe->Press(from, now);
    swipe->Release(to, now + seconds);
    // One frame passes before the caller looks at the panel.
    root.Frame();
}

// The machine's live save, not the file on disk.
std::shared_ptr<PersistentData> Save(GameRoot& root) {
    return root.Machine()->GetData<PersistentData>();
}

TEST(DebugTools, AReleaseBuildWithoutTheOptionHasNoOverlay) {
#ifdef NDEBUG
    GameRoot root(Player(FreshFolder("off"), 3, false));
    // At most 1200 frames, which is 20 seconds at 60 frames a second.
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 20));
    EXPECT_EQ(View(root), nullptr);
#else
    GTEST_SKIP() << "development builds always have the overlay";
#endif
}

TEST(DebugTools, TheRightEdgeSwipeOpensThePanelAndItsCheatsChangeTheSave) {
    engine::LogCapture log;
    const fs::path folder = FreshFolder("cheats");
    GameRoot root(Player(folder, 3, true));
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 20));
    root.Frame();
    ASSERT_NE(View(root), nullptr);
    // Pixel size the swipe positions are worked out from: 0.95 of the width is x = 513, inside the
    // right tenth that starts at 486.
    const engine::Vector2 screen = {540.0f, 1110.0f};

    // Mid-screen, slow or short: nothing.
    Swipe(root, {screen.x * 0.5f, 500}, {screen.x * 0.5f - 300, 500}, 0.05f);
    // Right place and length, but 300 pixels in 0.5 s is 600 pixels a second: too slow.
    Swipe(root, {screen.x * 0.95f, 500}, {screen.x * 0.95f - 300, 500}, 0.5f);
    // Fast enough at 4500 pixels a second, but 45 pixels is too short.
    Swipe(root, {screen.x * 0.95f, 500}, {screen.x * 0.95f - 45, 500}, 0.01f);
    EXPECT_FALSE(PanelShown(root));
    // From the right tenth, quick and long: open.
    Swipe(root, {screen.x * 0.95f, 500}, {screen.x * 0.95f - 300, 500}, 0.05f);
    // The same 300 pixels in 0.05 s, 6000 a second, pass on place, length and speed together.
    EXPECT_TRUE(PanelShown(root));

    ASSERT_NE(Button(root, "Get Money"), nullptr);
    Button(root, "Get Money")->onClick.Invoke();
    // The largest value a signed 32-bit integer holds; adding to it would overflow.
    EXPECT_EQ(Save(root)->gameProgress.Coins.Value(), 2147483647);
    Button(root, "Zero Orbs")->onClick.Invoke();
    EXPECT_EQ(Save(root)->gameProgress.Orbs.Value(), 0);
    Button(root, "Unlock Weapons")->onClick.Invoke();
    EXPECT_EQ(Save(root)->gameProgress.GetUnlockedWeaponIds().size(),
              Model::Constants::Config->Guns.size());

    // The general module: a number sets the time scale, anything else changes nothing.
    UI::DebugView* view = View(root);
    view->timeScaleInputField.Get()->SetText("0.5");
    view->setTimeScaleButton.Get()->onClick.Invoke();
    EXPECT_FLOAT_EQ(root.Scene().GetTime().TimeScale(), 0.5f);
    EXPECT_EQ(view->infoLabel.Get()->GetText(), "Time scale set to 0.5");
    // Text that is no number. The scale is still 0.5 here, so the check below tells "unchanged"
    // apart from "put back to 1".
    view->timeScaleInputField.Get()->SetText("fast");
    view->setTimeScaleButton.Get()->onClick.Invoke();
    EXPECT_FLOAT_EQ(root.Scene().GetTime().TimeScale(), 0.5f);
    // Back to normal speed before more frames run.
    root.Scene().GetTime().SetTimeScale(1.0f);
    for (int i = 0; i < 5; ++i)
        root.Frame();
    // Just the fixed part of each label is compared, since the numbers after it vary.
    EXPECT_NE(view->info.Get()->fpsLabel.Get()->GetText().find("FPS: "), std::string::npos);
    EXPECT_NE(view->info.Get()->versionLabel.Get()->GetText().find("Version: "), std::string::npos);

    if (std::getenv("BB_UPDATE_SCREENSHOTS") != nullptr && root.Host()) {
        // Answers any open reminder question with no, so that it does not cover the panel in the
        // picture.
        for (auto* prompt : root.Scene().FindObjectsOfType<UI::ReminderPermissionView>())
            prompt->NoButton.Get()->onClick.Invoke();
        // Takes the word "fast" out of the field before the picture.
        view->timeScaleInputField.Get()->SetText("");
        root.Frame();
        EXPECT_TRUE(
            root.Host()->GetRenderer().SaveScreenshot(fs::path(BB_DOCS_DIR) / "debug_panel.png"));
    }

    // A swipe to the right from the left edge hides it again.
    Swipe(root, {screen.x * 0.05f, 500}, {screen.x * 0.05f + 300, 520}, 0.05f);
    // The swipe went from x = 27 to 327 and rose 20 pixels, so a slightly slanted one still
    // counts.
    EXPECT_FALSE(PanelShown(root));
}

TEST(DebugTools, ResetGameLeavesAFreshSaveAndShowsTheTitle) {
    const fs::path folder = FreshFolder("reset");
    {
        // The inner block destroys the first game before the second one opens the same data
        // folder.
        GameRoot root(Player(folder, 7, true));
        ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 20));
        root.Frame();
        // Presses a cheat before the reset, so the reset has more to undo than the stage number.
        Button(root, "Get Orbs")->onClick.Invoke();
        Button(root, "ResetGame")->onClick.Invoke();
        ASSERT_TRUE(RunUntil(root, MainMachineState::TITLE, 60 * 5));
        // Taken after the title is reached, so it is the save the reset left behind.
        const auto save = Save(root);
        const auto& config = *Model::Constants::Config;
        EXPECT_EQ(save->gameProgress.currentStage, 0);
        EXPECT_EQ(save->gameProgress.Coins.Value(), static_cast<int>(config.StartingCoins));
        EXPECT_EQ(save->gameProgress.Orbs.Value(), static_cast<int>(config.StartingOrbs));
        // The weapons a new player should own are worked out from the designer data: an empty save
        // at stage 0 given its level rewards. A change to the starting rewards then needs no
        // change here.
        PersistentData expected;
        expected.gameProgress.currentStage = 0;
        config.Rewards->GiveAllRewards(expected.gameProgress, config);
        EXPECT_EQ(save->gameProgress.GetUnlockedWeaponIds(),
                  expected.gameProgress.GetUnlockedWeaponIds());
    }
    // The fresh save is the one on disk: the next start is a new player's.
    GameRootOptions again = Player(folder, 0, true);
    GameRoot root(again);
    // Arriving at the title rather than the hub is what marks the player as new.
    ASSERT_TRUE(RunUntil(root, MainMachineState::TITLE, 60 * 20));
    EXPECT_EQ(Save(root)->gameProgress.currentStage, 0);
}

TEST(DebugTools, TheMatchOffersNextStageWhileItRuns) {
    GameRootOptions o = Player(FreshFolder("next"), 0, true);
    // Lets the automatic aim play the match, since the test fires no shots itself.
    o.autoplayDelay = 0.35f;
    GameRoot root(o);
    ASSERT_TRUE(RunUntil(root, MainMachineState::PLAYING, 60 * 30));
    root.Frame();
    ASSERT_NE(Button(root, "NextStage"), nullptr);
    // The match's strip: drawn on the playfield and wired to the match.
    Button(root, "Debug Strip")->onClick.Invoke();
    root.Frame();
    auto* strip = root.Scene().FindObjectOfType<UI::Gameplay::DebugGameplayView>();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->GetObject().ActiveInHierarchy());
    // A copy of the text, so it can be compared after the label changes.
    const std::string before = strip->statsText.Get()->GetText();
    strip->powerUp.Get()->onClick.Invoke();
    root.Frame();
    EXPECT_NE(strip->statsText.Get()->GetText(), before);
    // rfind with position 0 matches at the very start, so this is a "begins with" test.
    EXPECT_EQ(strip->statsText.Get()->GetText().rfind("POWER: ", 0), 0u);
    if (std::getenv("BB_UPDATE_SCREENSHOTS") != nullptr && root.Host()) {
        EXPECT_TRUE(
            root.Host()->GetRenderer().SaveScreenshot(fs::path(BB_DOCS_DIR) / "debug_strip.png"));
    }
    Button(root, "NextStage")->onClick.Invoke();
    // Five seconds of frames: the win has to come from the button, not from playing the stage out.
    ASSERT_TRUE(RunUntil(root, MainMachineState::VICTORY, 60 * 5));
    // Checked on the very frame VICTORY is first seen, with no extra frame for a late clean-up.
    EXPECT_EQ(Button(root, "NextStage"), nullptr) << "the match's button outlived it";
}

}  // namespace
}  // namespace Ombrel::App
