// The networked leaderboards pass the conformance suite every leaderboard service passes, against
// a live server and Redis started here.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <thread>

#include "services/leaderboard/week_key.h"
#include "services/online/online_leaderboard_service.h"
#include "services/online/online_session.h"
#include "tests/app/online/live_server.h"
#include "tests/services/leaderboard/leaderboard_service_conformance.h"

namespace Ombrel::Model::Leaderboard::Testing {
namespace {

namespace fs = std::filesystem;
using Corvane::Runtime::Online::OnlineSession;

// Hours since the epoch divided by 24 give whole days in UTC, whatever the machine's time zone.
// Each week back takes 7 off: day 20,000 with weeksBack 1 becomes day 19,993.
std::string UtcWeek(int weeksBack) {
    const auto days = std::chrono::duration_cast<std::chrono::hours>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count() /
                      24;
    return WeekKey(DateFromDays(days - 7 * weeksBack));
}

// Gives the suite one signed-in session per player name, all on one server that lives as long as
// the harness.
class OnlineHarness final : public LeaderboardServiceHarness {
public:
    OnlineHarness() : _folder(_server.Folder() / "devices") {}

    std::unique_ptr<ILeaderboardService> ServiceFor(const std::string& player) override {
        // The first call for a player inserts an empty pointer and signs in; later calls get the
        // same session, so the player stays the same one.
        auto& session = _sessions[player];
        if (!session) {
            Corvane::Runtime::Online::OnlineSettings settings;
            settings.serverUrl = _server.Url();
            settings.dataFolder = _folder / player;
            session = std::make_shared<OnlineSession>(settings);
            bool done = false;
            session->SignIn([&done](const std::string& error) {
                EXPECT_EQ(error, "");
                done = true;
            });
            // Nothing else drives the session here, so the loop updates it until the callback sets
            // `done`, for at most 5000 rounds.
            for (int i = 0; i < 5000 && !done; ++i) {
                session->Update(0.001);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return std::make_unique<Corvane::Runtime::Online::OnlineLeaderboardService>(session);
    }
    std::string OpenWeek() override { return UtcWeek(0); }
    std::string OtherWeek() override { return UtcWeek(1); }
    // Last week is closed on the server, so the suite must not expect its scores to be taken.
    bool OtherWeekTakesSubmits() override { return false; }
    void Wait() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    int MaxRounds() override { return 5000; }

private:
    // Declared first because the folder is built from it, and destroyed last, after the sessions.
    App::Testing::LiveServer _server;
    fs::path _folder;
    std::map<std::string, std::shared_ptr<OnlineSession>> _sessions;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Online, LeaderboardServiceConformance,
                         ::testing::Values(HarnessFactory([] {
                             // A factory rather than an object, so that each call starts its own
                             // server with empty boards.
                             return std::make_unique<OnlineHarness>();
                         })),
                         [](const auto&) { return std::string("Online"); });

}  // namespace Ombrel::Model::Leaderboard::Testing
