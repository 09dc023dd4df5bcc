// The leaderboard screen drawn by the composition root's offscreen display: the name popup, an
// empty week, and a week with entries where the player stands below the top ten.
// BB_UPDATE_SCREENSHOTS=1 writes the pictures to docs/screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_root.h"
#include "app/match_run.h"
#include "app/shell/main_machine_msm.h"
#include "engine/platform/platform_host.h"
#include "model/progress/persistent_data.h"
#include "save/persistence/persistence.h"
#include "screens/leaderboards/leaderboard_handler.h"
#include "screens/leaderboards/leaderboards_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "services/leaderboard/embedded_leaderboard_service.h"
#include "services/leaderboard/week_key.h"
#include "tests/app/game_root_steps.h"
#include "tests/app/leaderboards_support.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
namespace Lb = Model::Leaderboard;
using Controllers::MainMachine::MainMachineState;
using Testing::OpenBoards;
using Testing::RunUntil;
using Testing::SeedOtherPlayers;

// Runs 20 frames before the shot, so what the last press or screen change set off has time to
// reach the picture. The ASSERT leaves only this helper, not the test that called it, so a failed
// shot is reported and the later steps still run.
void Picture(GameRoot& root, const fs::path& folder, const char* name) {
    for (int i = 0; i < 20; ++i)
        root.Frame();
    // Only null is checked, so the variable counts as set even with an empty value. Without it the
    // pictures go to the test's own folder and docs/screens stays untouched.
    const bool update = std::getenv("BB_UPDATE_SCREENSHOTS") != nullptr;
    const fs::path file = (update ? fs::path(BB_DOCS_DIR) : folder) / name;
    ASSERT_TRUE(root.Host()->GetRenderer().SaveScreenshot(file));
    EXPECT_GT(fs::file_size(file), 20'000u) << "more than a blank screen";
}

TEST(LeaderboardsLook, PopupEmptyWeekAndEntries) {
    const fs::path folder = Testing::FreshFolder("boards-look", "game");
    GameRoot root(MatchRootOptions({}, folder, DisplayKind::Offscreen, false, 7));
    {
        Model::SaveFile::PersistentData save;
        save.gameProgress.currentStage = 3;
        save.gameProgress.Coins.SetValue(12'480);
        ASSERT_FALSE(Model::SaveFile::Persistence::SaveLocally(save));
    }
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 30));

    UI::LeaderboardsView* view = OpenBoards(root);
    ASSERT_NE(view, nullptr);
    // The popup has to stay up for its picture, so the first name pressed in is one it turns down;
    // the second one lets the test go on to the empty board.
    view->RegistrationPlayerNameText->SetText("abc-");
    view->RegistrationOkButton->onClick.Invoke();
    Picture(root, folder, "leaderboards_registration.png");
    view->RegistrationPlayerNameText->SetText("Tester_1");
    view->RegistrationOkButton->onClick.Invoke();
    Picture(root, folder, "leaderboards_empty.png");
    view->BackButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60));

    // Seeded only after the empty board is pictured, since these scores go into the boards.db
    // under the same data folder.
    SeedOtherPlayers(folder);
    auto boards = root.Machine()->GetData<Lb::LeaderboardHandler>();
    ASSERT_NE(boards, nullptr);
    // The lowest seeded score is 10,521, so 2,350 puts the player behind all eleven: place 12,
    // outside the ten rows.
    boards->AddMoneyEarned(2'350);
    view = OpenBoards(root);
    ASSERT_NE(view, nullptr);
    Picture(root, folder, "leaderboards_entries.png");
    EXPECT_EQ(view->Rows[0].Name->GetText(), "Zoë_fan");
    EXPECT_EQ(view->OwnRow.Number->GetText(), "12");
}

}  // namespace
}  // namespace Ombrel::App
