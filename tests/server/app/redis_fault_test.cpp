/*
 * Checks how the server behaves when its Redis goes away, by killing and restarting the real
 * process while a client keeps sending requests. Saves answered with 200 are recorded in a map and
 * read back after a second crash, so the test compares what the server promised with what
 * survived.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "tests/server/support/test_server.h"

namespace Bastion::Server::Testing {
namespace {

// Redis dies without warning in the middle of a stream of saves and comes back from its
// append-only file: every save the server acknowledged is there, and the requests in between
// got a quick 503 with a retry hint.
TEST(RedisFault, AcknowledgedSavesSurviveARedisCrash) {
    // The loop writes 120 different keys, so the limit is raised above that and cannot be the
    // reason a save is refused.
    TestServer server([](ServerSettings& s) { s.api.maxSaveItems = 200; });
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    std::map<std::string, std::string> acknowledged;  // key -> value
    int unavailable = 0;
    std::chrono::duration<double> slowest{0};
    for (int i = 0; i < 120; ++i) {
        // Rounds 0 to 39 and 80 to 119 have Redis, rounds 40 to 79 do not, hence exactly 40
        // refusals and 80 saves below. Kill returns after the process is gone and Start after it
        // answers, which keeps these edges sharp.
        if (i == 40) {
            server.Redis().Kill();
        }
        if (i == 80) {
            server.Redis().Start();
        }
        const std::string key = "item" + std::to_string(i);
        const std::string value = "value " + std::to_string(i);
        const auto started = std::chrono::steady_clock::now();
        const auto r = client.Put("/v1/players/" + p.playerId + "/saves/" + key,
                                  {{"value", value}, {"expectedVersion", 0}}, p.token);
        slowest = std::max(
            slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - started));
        if (r.status == 200) {
            acknowledged[key] = value;
        } else {
            ASSERT_EQ(r.status, 503) << r.body;
            EXPECT_EQ(r.Json()["error"], "unavailable");
            EXPECT_EQ(r.Header("retry-after"), "1");
            ++unavailable;
        }
    }
    EXPECT_EQ(unavailable, 40);
    EXPECT_EQ(acknowledged.size(), 80u);
    EXPECT_LT(slowest.count(), 2.0);  // never a hang

    // A second crash right after the last save: SIGKILL gives Redis no chance to write anything on
    // its way out.
    server.Redis().Kill();
    server.Redis().Start();
    for (const auto& [key, value] : acknowledged) {
        const auto r = client.Get("/v1/players/" + p.playerId + "/saves/" + key, p.token);
        ASSERT_EQ(r.status, 200) << key;
        EXPECT_EQ(r.Json()["value"], value);
    }
    EXPECT_EQ(client.Get("/v1/health").status, 200);
    EXPECT_EQ(client.Get("/metrics").body.find("bastion_redis_errors_total 0"), std::string::npos);
}

TEST(RedisFault, HealthSaysSoWhileRedisIsDown) {
    TestServer server;
    auto client = server.Client();
    EXPECT_EQ(client.Get("/v1/health").status, 200);
    server.Redis().Kill();
    const auto down = client.Get("/v1/health");
    EXPECT_EQ(down.status, 503);
    EXPECT_EQ(down.Json()["redis"], "unreachable");
    EXPECT_EQ(down.Header("retry-after"), "1");
}

}  // namespace
}  // namespace Bastion::Server::Testing
