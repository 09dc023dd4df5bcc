// The weekly totals and the user name in the stored settings, read back at start; a new week
// starting over; the submission checks and their log lines.
#include "screens/leaderboards/leaderboard_handler.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "services/leaderboard/embedded_leaderboard_service.h"

namespace Ombrel::Model::Leaderboard {
namespace {

namespace fs = std::filesystem;

// Runs the handler over a real settings file and board store, in a folder of its own for each
// test, and checks what a second handler built over the same files takes up. Run replaces the
// settings object and returns a new handler that asks for the date through a callback, so a test
// moves time by assigning today. Pump then gives the handler a few updates before a board is read.
class LeaderboardHandlerTest : public ::testing::Test {
protected:
    // The process id and test name keep runs in parallel apart, and a folder left behind under the
    // same name is cleared first.
    LeaderboardHandlerTest()
        : folder(fs::temp_directory_path() /
                 ("bb-handler-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~LeaderboardHandlerTest() override { fs::remove_all(folder); }

    // One run of the game: its own settings object over the same file, its own store.
    std::unique_ptr<LeaderboardHandler> Run() {
        // The assignment destroys the previous Settings object, on which the previous handler was
        // built. The tests therefore end that handler's scope before they call Run again.
        settings = std::make_unique<engine::Settings>(folder / "settings.json");
        // The date callback captures the fixture, not a date, so a handler that is already running
        // sees later changes to today.
        auto handler = std::make_unique<LeaderboardHandler>(
            *settings,
            std::make_shared<EmbeddedLeaderboardService>(
                EmbeddedLeaderboardSettings{folder / "boards.db"}),
            Util::ProfanityFilter{}, [this] { return today; });
        handler->InitializeBackend();
        return handler;
    }
    void Pump(LeaderboardHandler& h) {
        for (int i = 0; i < 4; ++i)
            h.Update(0.016);
    }

    fs::path folder;
    CivilDate today{2026, 12, 23};  // a Wednesday
    std::unique_ptr<engine::Settings> settings;
};

// Both dates lie in ISO week 52 of 2026, 21 to 27 December, so the second run has to take up the
// stored totals.
TEST_F(LeaderboardHandlerTest, TheNameAndTheWeeksTotalsSurviveARestart) {
    {
        auto run = Run();
        run->SetUserName("abc");
        run->AddMoneyEarned(120);
        run->AddEnemiesDestroyed(9);
        run->AddTargetsDestroyed(4);
        Pump(*run);
    }
    today = {2026, 12, 27};  // the Sunday of the same week
    auto again = Run();
    EXPECT_EQ(again->UserName(), "abc");
    EXPECT_EQ(again->Total(LeaderboardType::MoneyEarned), 120);
    EXPECT_EQ(again->Total(LeaderboardType::EnemiesDestroyed), 9);
    EXPECT_EQ(again->Total(LeaderboardType::TargetsDestroyed), 4);
    // 120 stored plus 30 makes 150; a handler that had started from zero would show 30.
    again->AddMoneyEarned(30);
    Pump(*again);
    EXPECT_EQ(again->Total(LeaderboardType::MoneyEarned), 150) << "added to, not started over";
    const auto& board = again->GetLeaderboard(LeaderboardType::MoneyEarned);
    // A single row means both runs write to the same entry of the board.
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 150);
    EXPECT_TRUE(board[0].isCurrentUser);
}

// 28 December 2026 opens week 53, stored as "202653", the year followed by the week. The reset is
// checked in the handler, in the settings and on the board.
TEST_F(LeaderboardHandlerTest, ANewWeekStartsTheTotalsOver) {
    {
        auto run = Run();
        run->SetUserName("abc");
        run->AddMoneyEarned(500);
        Pump(*run);
    }
    today = {2026, 12, 28};  // Monday
    auto next = Run();
    EXPECT_EQ(next->Total(LeaderboardType::MoneyEarned), 0);
    EXPECT_EQ(settings->GetString(LeaderboardHandler::PREF_LEADERBOARD_WEEK), "202653");
    EXPECT_EQ(settings->GetInt(LeaderboardHandler::PREF_MONEY_EARNED), 0);
    Pump(*next);
    EXPECT_TRUE(next->GetLeaderboard(LeaderboardType::MoneyEarned).empty());

    // The week also turns under a running game: New Year's Day is still week 53.
    next->AddMoneyEarned(40);
    // A Friday still in ISO week 53 of 2026, so the total runs on: 40 + 2 = 42. Comparing calendar
    // years would reset it too early.
    today = {2027, 1, 1};
    next->AddMoneyEarned(2);
    EXPECT_EQ(next->Total(LeaderboardType::MoneyEarned), 42);
    // The Monday of week 1. The total drops to 0 during the updates, with no Add call to trigger
    // it.
    today = {2027, 1, 4};
    Pump(*next);
    EXPECT_EQ(next->Total(LeaderboardType::MoneyEarned), 0);
    EXPECT_TRUE(next->GetLeaderboard(LeaderboardType::MoneyEarned).empty());
    next->AddMoneyEarned(7);
    EXPECT_EQ(next->Total(LeaderboardType::MoneyEarned), 7);
    // The week is not padded: year 2027 and week 1 give "20271".
    EXPECT_EQ(next->GetLeaderboardName(LeaderboardType::MoneyEarned), "MoneyEarned-20271");
}

// A total earned without a name is kept locally, and SetUserName is what sends it on, so no
// further Add call is needed.
TEST_F(LeaderboardHandlerTest, SubmissionsWithoutANameOrScoreAreRefusedAndLogged) {
    engine::LogCapture log;
    auto run = Run();
    run->AddMoneyEarned(50);  // no name yet: kept, not submitted
    EXPECT_TRUE(log.HasPart("invalid score or name."));
    EXPECT_EQ(run->Total(LeaderboardType::MoneyEarned), 50);
    Pump(*run);
    EXPECT_TRUE(run->GetLeaderboard(LeaderboardType::MoneyEarned).empty());

    run->SetUserName("abc");  // the totals so far go up with the name
    EXPECT_TRUE(log.HasPart("Attempting to add score abc 50"));
    EXPECT_TRUE(log.HasPart("Running Transaction..."));
    Pump(*run);
    ASSERT_EQ(run->GetLeaderboard(LeaderboardType::MoneyEarned).size(), 1u);
    EXPECT_TRUE(run->GetLeaderboard(LeaderboardType::EnemiesDestroyed).empty())
        << "a total of 0 is not submitted";
}

// The neighbours of MoneyEarned differ, and three steps left lead back to it, so paging is a ring
// with no end to stop at.
TEST(LeaderboardType, PagesThroughTheThreeBoards) {
    EXPECT_EQ(PageRight(LeaderboardType::MoneyEarned), LeaderboardType::TargetsDestroyed);
    EXPECT_EQ(PageLeft(LeaderboardType::MoneyEarned), LeaderboardType::EnemiesDestroyed);
    LeaderboardType t = LeaderboardType::MoneyEarned;
    for (int i = 0; i < 3; ++i)
        t = PageLeft(t);
    EXPECT_EQ(t, LeaderboardType::MoneyEarned);
    EXPECT_EQ(TitleTermOf(LeaderboardType::EnemiesDestroyed), "leaderboard_title_enemiesdestroyed");
}

}  // namespace
}  // namespace Ombrel::Model::Leaderboard
