// The weekly boards in the real game: the name asked for and kept, an empty board in words, a
// won stage on the board the screen shows, the player's own place below the top ten.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_root.h"
#include "app/match_run.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/format.h"
#include "model/progress/persistent_data.h"
#include "save/persistence/persistence.h"
#include "screens/leaderboards/leaderboard_handler.h"
#include "screens/leaderboards/leaderboards_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "screens/victory/victory_view.h"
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
using Testing::WaitFor;

// An empty handle counts as not active, so EXPECT_FALSE on this also passes when the object is
// gone or was never bound.
bool Active(const engine::Handle<engine::SceneObject>& o) {
    return o.Get() && o->ActiveInHierarchy();
}
// For handles to components, which are asked through the object they sit on. A SceneObject handle
// fits both overloads, and the non-template one wins.
template <class C>
bool Active(const engine::Handle<C>& c) {
    return c.Get() && c->GetObject().ActiveInHierarchy();
}

TEST(LeaderboardsInTheGame, AWonStageReachesTheBoardUnderTheNameGivenOnce) {
    const fs::path folder = Testing::FreshFolder("boards-root", "game");
    // Declared before the root, so it is also destroyed after it and the seed's scope spans the
    // root's whole life.
    ScopedMatchSeed seeded(7);
    GameRoot root(MatchRootOptions({}, folder, DisplayKind::None, true, 7));
    MatchStart start;
    start.stage = 1;
    {
        // Written before the first frame is run, so the hub opens on this progress: the stage to
        // be played, with its gun and character unlocked and the gun at power level 60.
        Model::SaveFile::PersistentData save;
        auto& p = save.gameProgress;
        p.currentStage = start.stage;
        p.selectedGunId = start.gun;
        p.selectedCharacterId = start.character;
        p.bulletsLevel = 2;
        p.GetWeaponProgress(start.gun).Unlocked = true;
        p.GetWeaponProgress(start.gun).powerLevel = 60;
        p.GetCharacterProgress(start.character).Unlocked = true;
        // The test goes on only when SaveLocally's result is false, so that result reports a
        // failure, not a success.
        ASSERT_FALSE(Model::SaveFile::Persistence::SaveLocally(save));
    }
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 30));

    // No name yet: the popup asks, and a name against the rules is refused with a reason.
    UI::LeaderboardsView* view = OpenBoards(root);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Active(view->RegistrationPopup));
    view->RegistrationPlayerNameText->SetText("1abc");
    view->RegistrationOkButton->onClick.Invoke();
    root.Frame();
    EXPECT_TRUE(Active(view->RegistrationPopup));
    EXPECT_FALSE(view->RegistrationMessage->GetText().empty());
    view->RegistrationPlayerNameText->SetText("Tester_1");
    view->RegistrationOkButton->onClick.Invoke();
    // The press is followed by one frame before the popup is looked at, as with the refused name
    // above, so both outcomes are judged at the same moment.
    root.Frame();
    EXPECT_FALSE(Active(view->RegistrationPopup));

    // Nobody has played this week: the board says so.
    EXPECT_TRUE(Active(view->EmptyText));
    EXPECT_TRUE(view->Rows[0].Name->GetText().empty());
    EXPECT_FALSE(Active(view->RowsPanel)) << "no blank rows";
    EXPECT_FALSE(Active(view->OwnPlace));
    view->BackButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60));

    // Eleven other players of this week, all ahead.
    const int score = SeedOtherPlayers(folder);

    // The other players are already on the board when the match is played, so the win has to take
    // its place among existing scores.
    const Gameplay::MatchSummary summary = PlayMatch(root, start, 60 * 120);
    ASSERT_EQ(summary.result, "victory");
    ASSERT_TRUE(RunUntil(root, MainMachineState::VICTORY, 60 * 10));
    // Reaching the state does not prove that the view is up, so the view is waited for on its own,
    // for at most 60 frames. Its button is what leads back to the hub.
    auto* victory = WaitFor<UI::VictoryView>(root, 60);
    ASSERT_TRUE(victory && victory->InterstitialAdButton.Get());
    victory->InterstitialAdButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60));

    auto boards = root.Machine()->GetData<Lb::LeaderboardHandler>();
    ASSERT_NE(boards, nullptr);
    // The total must equal the coins of this one match: a win counted twice, or not at all, fails
    // here.
    EXPECT_EQ(boards->Total(Lb::LeaderboardType::MoneyEarned), summary.coinsEarned);
    view = OpenBoards(root);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Active(view->RegistrationPopup)) << "the name is kept";
    for (int i = 0; i < 10; ++i)
        root.Frame();
    EXPECT_FALSE(Active(view->EmptyText));
    EXPECT_TRUE(Active(view->RowsPanel));
    EXPECT_EQ(view->Rows[0].Name->GetText(), "Zoë_fan");
    // The expected text goes through the game's own formatter, so the check is on the score and
    // not on how digits are grouped.
    EXPECT_EQ(view->Rows[0].Score->GetText(), engine::Format("{0:n0}", 98'000));
    ASSERT_GT(summary.coinsEarned, 0);
    // The seeding returns 8,416, a fifth less than the last seeded score of 10,521. Coins from 1
    // to 8,415 therefore leave the player behind all eleven others, which is what makes the 12
    // below certain. If a change to the first stage's rewards breaks this, raise the seeded scores
    // rather than the expected place.
    ASSERT_LT(summary.coinsEarned, score) << "the player should stand below the top ten";
    ASSERT_TRUE(Active(view->OwnPlace));
    EXPECT_EQ(view->OwnRow.Number->GetText(), "12");
    EXPECT_EQ(view->OwnRow.Name->GetText(), "Tester_1");
    EXPECT_EQ(view->OwnRow.Score->GetText(), engine::Format("{0:n0}", summary.coinsEarned));
    // The player's own row is told apart by colour, so the text alone being right is not enough.
    EXPECT_EQ(view->OwnRow.Name->color, view->PlayerColor);
    EXPECT_FALSE(view->WeekEndsText->GetText().empty());
}

}  // namespace
}  // namespace Ombrel::App
