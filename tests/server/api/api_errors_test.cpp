/*
 * Checks behaviour that is shared between routes: errors come with a JSON body, request limits are
 * counted per player and per address, and /metrics reports requests by route and status class.
 * Each test starts its own server, so counters begin at zero, and the limits under test are set
 * low enough for a handful of requests to cross them.
 */
#include <gtest/gtest.h>

#include "tests/server/support/test_server.h"

namespace Bastion::Server::Testing {
namespace {

TEST(ApiErrors, EveryBadRequestGetsA4xxWithAJsonBody) {
    // The last case carries a 5000-character value and is over this limit, while the other bodies
    // stay far below it, so 413 has one possible cause.
    TestServer server([](ServerSettings& s) { s.http.maxBodyBytes = 4096; });
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    const std::map<std::string, std::string> auth = {{"Authorization", "Bearer " + p.token}};
    // The cases other than the unknown path use the player's own item and a valid token, so
    // neither 401 nor 403 can hide the status under test.
    const std::string save = "/v1/players/" + p.playerId + "/saves/gamesave";
    struct Case {
        const char* what;
        std::string method, target, body;
        int status;
    };
    // Bodies are raw strings, because a JSON value could not express a cut document, trailing text
    // or a lone 0xFF byte.
    const Case cases[] = {
        {"unknown path", "GET", "/v1/nothing", "", 404},
        {"wrong method", "DELETE", save, "", 405},
        {"not JSON", "PUT", save, "{\"value\": ", 400},
        {"JSON but not an object", "PUT", save, "[1,2]", 400},
        {"trailing garbage", "PUT", save, "{\"value\":\"x\",\"expectedVersion\":0} x", 400},
        {"deep nesting", "PUT", save, std::string(200, '[') + std::string(200, ']'), 400},
        {"invalid UTF-8 in a string", "PUT", save, "{\"value\":\"\xff\",\"expectedVersion\":0}",
         400},
        {"oversized body", "PUT", save, "{\"value\":\"" + std::string(5000, 'x') + "\"}", 413},
    };
    for (const Case& c : cases) {
        const auto r = client.Send(c.method, c.target, c.body, auth);
        EXPECT_EQ(r.status, c.status) << c.what;
        const auto body = r.Json();
        EXPECT_TRUE(body.is_object() && body.contains("error")) << c.what << ": " << r.body;
    }
    // HTTP requires a 405 answer to list the methods that the path does accept.
    EXPECT_EQ(client.Send("DELETE", save, "", auth).Header("allow"), "GET, PUT");
    // The server is still fine afterwards.
    EXPECT_EQ(client.Get("/v1/health").status, 200);
}

TEST(ApiErrors, RateLimitsHoldAcrossConnectionsWithARetryHint) {
    TestServer server([](ServerSettings& s) {
        s.api.playerRequestsPerMinute = 5;
        s.api.addressRequestsPerMinute = 3;
    });
    const SignedIn p = server.SignIn();  // one address request
    const std::string read = "/v1/leaderboards/MoneyEarned";
    // Each read opens a new client, so the count cannot live in the connection. Five reads pass
    // although an address gets only three requests, so reads with a token count against the player
    // alone.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(server.Client().Get(read, p.token).status, 200);
    }
    const auto limited = server.Client().Get(read, p.token);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.Json()["error"], "rate_limited");
    // A value of 0 would invite the client to retry at once, into the same refusal.
    EXPECT_GE(std::stoi(limited.Header("retry-after")), 1);
    // Without a token these count against the address: the sign-in was the first request, these
    // two are the second and third, and the fourth gets 429. The 404 only means that no document
    // is stored; it still uses up a request.
    EXPECT_EQ(server.Client().Get("/v1/config/production").status, 404);
    EXPECT_EQ(server.Client().Get("/v1/config/production").status, 404);
    EXPECT_EQ(server.Client().Get("/v1/config/production").status, 429);
    server.Advance(60 * 1000);  // the next window
    EXPECT_EQ(server.Client().Get(read, p.token).status, 200);
}

TEST(ApiErrors, MetricsCountRequestsAndLatency) {
    TestServer server;
    auto client = server.Client();
    client.Get("/v1/health");
    client.Get("/v1/nothing");
    const auto metrics = client.Get("/metrics");
    ASSERT_EQ(metrics.status, 200);
    EXPECT_NE(metrics.body.find("bastion_requests_total{route=\"health\",status=\"2xx\"} 1"),
              std::string::npos);
    // The made-up path is counted under one shared label, so clients cannot create a new time
    // series with each odd URL.
    EXPECT_NE(metrics.body.find("bastion_requests_total{route=\"unknown\",status=\"4xx\"} 1"),
              std::string::npos);
    // The +Inf bucket of a Prometheus histogram counts every observation whatever its duration, so
    // the expected 1 does not depend on the speed of the machine.
    EXPECT_NE(metrics.body.find(
                  "bastion_request_duration_seconds_bucket{route=\"health\",le=\"+Inf\"} 1"),
              std::string::npos);
    EXPECT_NE(metrics.body.find("bastion_redis_errors_total 0"), std::string::npos);
}

}  // namespace
}  // namespace Bastion::Server::Testing
