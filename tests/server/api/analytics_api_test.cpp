/*
 * Drives analytics events along their whole path: a signed-in client posts a batch over HTTP, the
 * server puts the events on a Redis stream, and the drain moves them from there into one
 * JSON-lines file per day. The tests look at the HTTP answer, the stream length and the files on
 * disk, so a batch that is accepted but lost on the way is noticed. A refused batch is judged by
 * the stream staying empty.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "server/app/analytics_drain.h"
#include "tests/server/support/test_server.h"

namespace Bastion::Server::Testing {
namespace {

// A file that cannot be opened gives an empty vector, so a missing daily file shows up as a wrong
// line count. A line that is not valid JSON makes parse throw, which fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(AnalyticsApi, BatchesReachTheStreamAndTheDrainWritesDailyFiles) {
    TestServer server;
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    // Only the second event brings its own time, and the third has no params either, so both
    // fields are shown to be optional.
    const nlohmann::json batch = {
        {"events",
         {{{"name", "match_start"}, {"params", {{"game_level", "3"}, {"weapon", "gun_1"}}}},
          {{"name", "match_end"},
           {"time", "2026-06-03T11:59:00Z"},
           {"params", {{"result", "win"}}}},
          {{"name", "rating_box_view"}}}}};
    const auto accepted = client.Post("/v1/analytics/events", batch, p.token);
    ASSERT_EQ(accepted.status, 202) << accepted.body;
    EXPECT_EQ(accepted.Json()["accepted"], 3);

    RedisAddress address;
    address.port = server.Redis().Port();
    RedisConnection redis(address);
    const auto folder = server.Redis().Folder() / "events";
    std::atomic<bool> stop{false};
    Logger logger(LogLevel::Error);
    const DrainResult drained = DrainAnalytics(redis, folder, true, stop, logger);
    ASSERT_TRUE(drained.error.empty()) << drained.error;
    EXPECT_EQ(drained.events, 3);
    // All three lines are expected under 3 June 2026 although only the second event names that
    // day, so the untimed events have to be dated by a clock that stands on it.
    const auto lines = ReadLines(folder / "events-2026-06-03.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "match_start");
    EXPECT_EQ(lines[0]["player"], p.playerId);
    EXPECT_EQ(lines[0]["params"]["weapon"], "gun_1");
    EXPECT_EQ(lines[1]["time"], "2026-06-03T11:59:00Z");
    // Drained entries must leave the stream, not just be read, or the next run would write them
    // again.
    EXPECT_EQ(redis.Command({"XLEN", "an:{events}"}).integer, 0);

    // Nothing is written twice.
    EXPECT_EQ(DrainAnalytics(redis, folder, true, stop, logger).events, 0);
    EXPECT_EQ(ReadLines(folder / "events-2026-06-03.jsonl").size(), 3u);
}

TEST(AnalyticsApi, ABadBatchIsRefusedWhole) {
    TestServer server([](ServerSettings& s) { s.api.maxEventsPerBatch = 5; });
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    const nlohmann::json good = {{"name", "ok"}};
    // Five of the batches start with a good event, so a server that stored events while still
    // checking the rest would leave one behind. Six good events break the limit of five by one.
    const nlohmann::json batches[] = {
        {{"events", {good, {{"name", "bad name"}}}}},
        {{"events", {good, {{"name", "x"}, {"params", {{"n", 1}}}}}}},
        {{"events", {good, {{"name", "x"}, {"params", {{"n", std::string(300, 'v')}}}}}}},
        {{"events", {good, good, good, good, good, good}}},
        {{"events", {good, "not an object"}}},
        {{"events", "none"}},
    };
    for (const auto& batch : batches) {
        const auto r = client.Post("/v1/analytics/events", batch, p.token);
        EXPECT_EQ(r.status, 400) << batch.dump().substr(0, 100);
    }
    RedisAddress address;
    address.port = server.Redis().Port();
    RedisConnection redis(address);
    // XLEN answers 0 for a key that does not exist, so this holds whether or not the stream was
    // ever created.
    EXPECT_EQ(redis.Command({"XLEN", "an:{events}"}).integer, 0);
}

}  // namespace
}  // namespace Bastion::Server::Testing
