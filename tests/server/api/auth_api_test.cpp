/*
 * Follows a player's identity from sign-in to expiry: a device id and secret create or find a
 * player, the token in the answer opens that player's paths, and refresh trades it for a later
 * one. Time is moved by hand on the test server, so expiry needs no waiting. Several tests read a
 * save that was never written: 404 there means the token was accepted, 401 that it was not.
 */
#include <gtest/gtest.h>

#include "tests/server/support/test_server.h"

namespace Bastion::Server::Testing {
namespace {

const std::string kDevice = "device-aaaaaaaaaaaaaaaa";
const std::string kSecret = "a-secret-of-this-device-0123456789";

TEST(AuthApi, ADeviceKeepsItsPlayerAndAWrongSecretIsRefused) {
    TestServer server;
    auto client = server.Client();
    const auto first =
        client.Post("/v1/auth/signin", {{"deviceId", kDevice}, {"deviceSecret", kSecret}});
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(first.Json()["created"].get<bool>());
    const auto again =
        client.Post("/v1/auth/signin", {{"deviceId", kDevice}, {"deviceSecret", kSecret}});
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.Json()["created"].get<bool>());
    EXPECT_EQ(again.Json()["playerId"], first.Json()["playerId"]);

    // The device is already known, so a wrong secret must end in a refusal and not in a second
    // player.
    const auto wrong =
        client.Post("/v1/auth/signin", {{"deviceId", kDevice}, {"deviceSecret", kSecret + "x"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.Json()["error"], "bad_credentials");
    // kSecret is also the beginning of the wrong secret just sent, so this catches an answer that
    // echoes either of the two.
    EXPECT_EQ(wrong.body.find(kSecret), std::string::npos);
}

TEST(AuthApi, RefusesMalformedSignIns) {
    TestServer server;
    auto client = server.Client();
    // Each body breaks one rule: the length or characters of the id, a missing or short secret, a
    // number as id, or an array in place of the object. Braces matter because Redis Cluster hashes
    // only the part of a key between them, as in an:{events}, and an id with its own braces could
    // shift that part.
    const nlohmann::json cases[] = {
        {{"deviceId", "short"}, {"deviceSecret", kSecret}},
        {{"deviceId", "device/../../etc/passwd0"}, {"deviceSecret", kSecret}},
        {{"deviceId", "device-{tag}-aaaaaaaaaaaa"}, {"deviceSecret", kSecret}},
        {{"deviceId", kDevice}},
        {{"deviceId", kDevice}, {"deviceSecret", "short"}},
        {{"deviceId", 12345678901234567}, {"deviceSecret", kSecret}},
        nlohmann::json::array({kDevice, kSecret}),
    };
    for (const auto& body : cases) {
        const auto response = client.Post("/v1/auth/signin", body);
        EXPECT_EQ(response.status, 400) << body.dump();
        EXPECT_TRUE(response.Json().contains("error")) << response.body;
    }
}

TEST(AuthApi, ExpiredForgedAndMissingTokensAreRefused) {
    TestServer server;
    const SignedIn player = server.SignIn();
    auto client = server.Client();
    const std::string path = "/v1/players/" + player.playerId + "/saves/gamesave";
    EXPECT_EQ(client.Get(path, player.token).status, 404);  // valid: no item yet

    // Changes the last character only, and picks B when it is already A, so the forged token
    // differs from the real one in every run.
    std::string forged = player.token;
    forged.back() = forged.back() == 'A' ? 'B' : 'A';
    const auto forgedAnswer = client.Get(path, forged);
    EXPECT_EQ(forgedAnswer.status, 401);
    EXPECT_EQ(forgedAnswer.Json()["error"], "invalid_token");
    // HTTP requires a 401 answer to name the scheme the client should use.
    EXPECT_EQ(forgedAnswer.Header("www-authenticate"), "Bearer");

    const auto missing = client.Get(path);
    EXPECT_EQ(missing.status, 401);
    EXPECT_EQ(missing.Json()["error"], "missing_token");

    // One second past an hour, by which time the token must have run out.
    server.Advance(3601 * 1000);
    const auto expired = client.Get(path, player.token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.Json()["error"], "token_expired");
}

TEST(AuthApi, RefreshGivesATokenThatOutlivesTheOldOne) {
    TestServer server;
    const SignedIn player = server.SignIn();
    auto client = server.Client();
    // The refresh comes at 3000 seconds, while the first token still works. After 1000 more the
    // first token is 4000 seconds old, past the hour, but the second is only 1000 seconds old and
    // must still be accepted.
    server.Advance(3000 * 1000);
    const auto refreshed = client.Post("/v1/auth/refresh", nlohmann::json::object(), player.token);
    ASSERT_EQ(refreshed.status, 200) << refreshed.body;
    EXPECT_EQ(refreshed.Json()["playerId"], player.playerId);
    server.Advance(1000 * 1000);
    const std::string path = "/v1/players/" + player.playerId + "/saves/gamesave";
    EXPECT_EQ(client.Get(path, player.token).status, 401);
    EXPECT_EQ(client.Get(path, refreshed.Json()["token"].get<std::string>()).status, 404);
}

}  // namespace
}  // namespace Bastion::Server::Testing
