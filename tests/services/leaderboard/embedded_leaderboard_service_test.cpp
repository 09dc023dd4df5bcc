/*
 * Runs the shared conformance suite against a leaderboard service that keeps its scores in a file,
 * and adds tests of restarts and of quotes in names. The harness owns one temporary folder, and
 * the services it makes open the same boards.db there, which is how players come to see each
 * other's scores. The suite is instantiated in the Testing namespace, where the fixture lives,
 * through a factory that builds a new harness for each test. The two extra tests make their own
 * folder and remove it at the end.
 */
#include "services/leaderboard/embedded_leaderboard_service.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/services/leaderboard/leaderboard_service_conformance.h"

namespace Ombrel::Model::Leaderboard {
namespace {

namespace fs = std::filesystem;

// Process id, test name and a running counter keep parallel binaries and repeated calls apart. A
// parameterised test's name contains a slash, which adds a folder level, so create_directories is
// needed rather than create_directory.
fs::path FreshFolder() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::temp_directory_path() /
                      ("bb-leaderboard-" + std::to_string(::getpid()) + "-" +
                       std::string(info ? info->name() : "x") + "-" + std::to_string(++counter));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

class EmbeddedHarness final : public Testing::LeaderboardServiceHarness {
public:
    EmbeddedHarness() : _folder(FreshFolder()) {}
    // The error_code overload keeps a failed delete from throwing out of a destructor, which would
    // end the process. Services are locals of the test body and go before the fixture's harness,
    // so the store is closed by then.
    ~EmbeddedHarness() override {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    std::unique_ptr<ILeaderboardService> ServiceFor(const std::string& player) override {
        return std::make_unique<EmbeddedLeaderboardService>(
            EmbeddedLeaderboardSettings{_folder / "boards.db", player});
    }
    std::string OpenWeek() override { return "202652"; }
    std::string OtherWeek() override { return "202651"; }

private:
    fs::path _folder;
};

}  // namespace

namespace Testing {
INSTANTIATE_TEST_SUITE_P(Embedded, LeaderboardServiceConformance,
                         ::testing::Values(HarnessFactory([] {
                             return std::make_unique<EmbeddedHarness>();
                         })));
}  // namespace Testing

namespace {

// The entries come back newest week first: 202652 with 70, then 202650 with 30. The
// EnemiesDestroyed score is left out because the query names one board.
TEST(EmbeddedLeaderboardService, KeepsThePlayersEntriesOfPastWeeksAcrossARestart) {
    const fs::path folder = FreshFolder();
    const fs::path db = folder / "boards.db";
    {
        // The inner scope destroys the first service before the second opens the same file, so
        // what is read next can come only from disk.
        EmbeddedLeaderboardService service({db, "me"});
        service.SubmitScore({"MoneyEarned", "202650"}, "abc", 30, nullptr);
        service.SubmitScore({"MoneyEarned", "202652"}, "abc", 70, nullptr);
        service.SubmitScore({"EnemiesDestroyed", "202652"}, "abc", 5, nullptr);
        service.Update(0);
    }
    EmbeddedLeaderboardService again({db, "me"});
    const auto own = again.OwnEntries("MoneyEarned");
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].week, "202652");
    EXPECT_EQ(own[0].score, 70);
    EXPECT_EQ(own[1].week, "202650");
    EXPECT_EQ(own[1].score, 30);
    EXPECT_EQ(own[1].rank, 1);
    fs::remove_all(folder);
}

// Quotes in a player or board name must be taken as plain text. The odd board name simply matches
// nothing, giving an Ok but empty page, and the score submitted before it is still there.
TEST(EmbeddedLeaderboardService, NamesCannotSteerTheQueries) {
    const fs::path folder = FreshFolder();
    EmbeddedLeaderboardService service({folder / "boards.db", "x' OR '1'='1"});
    std::optional<BoardPage> page;
    service.SubmitScore({"MoneyEarned", "202652"}, "abc", 10, nullptr);
    service.FetchBoard({"MoneyEarned'; DROP TABLE scores; --", "202652"}, 10,
                       [&page](const BoardPage& p) { page = p; });
    // A single Update has to deliver the page, since the next line already requires it.
    service.Update(0);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->status, LeaderboardStatus::Ok);
    EXPECT_TRUE(page->entries.empty());
    EXPECT_EQ(service.OwnEntries("MoneyEarned").size(), 1u);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace Ombrel::Model::Leaderboard
