/*
 * Tests saves as a compare-and-swap store: each item has a version, a write names the version it
 * means to replace, and 0 stands for an item that does not exist yet. A stale write gets 409
 * together with the stored copy, so the client can merge and try again without another read. The
 * other tests race two devices for one item, keep players out of each other's items, and check the
 * limits on keys, values and the number of items.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/server/support/test_server.h"

namespace Bastion::Server::Testing {
namespace {

// The path names the owner while the token is passed separately, so a test can pair one player's
// path with another player's token. The key goes in as it is, so special characters must already
// be percent-encoded.
std::string ItemPath(const SignedIn& p, const std::string& key = "gamesave") {
    return "/v1/players/" + p.playerId + "/saves/" + key;
}

TEST(SavesApi, WritesNeedTheStoredVersionAndReadsGiveItBack) {
    TestServer server;
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    auto put =
        client.Put(ItemPath(p), {{"value", "{\"coins\":1}"}, {"expectedVersion", 0}}, p.token);
    ASSERT_EQ(put.status, 200) << put.body;
    EXPECT_EQ(put.Json()["version"], 1);
    put = client.Put(ItemPath(p), {{"value", "{\"coins\":2}"}, {"expectedVersion", 1}}, p.token);
    ASSERT_EQ(put.status, 200) << put.body;
    EXPECT_EQ(put.Json()["version"], 2);

    // Names version 1 although 2 is stored, as a device would that missed the second write.
    const auto stale = client.Put(ItemPath(p), {{"value", "old"}, {"expectedVersion", 1}}, p.token);
    ASSERT_EQ(stale.status, 409);
    EXPECT_EQ(stale.Json()["error"], "version_conflict");
    EXPECT_EQ(stale.Json()["current"]["version"], 2);
    EXPECT_EQ(stale.Json()["current"]["value"], "{\"coins\":2}");

    const auto read = client.Get(ItemPath(p), p.token);
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.Json()["value"], "{\"coins\":2}");
    EXPECT_EQ(read.Json()["version"], 2);

    const auto several =
        client.Get("/v1/players/" + p.playerId + "/saves?keys=gamesave,other", p.token);
    ASSERT_EQ(several.status, 200) << several.body;
    // Nothing was stored under the second key, so it is simply left out of the items and causes no
    // error.
    EXPECT_EQ(several.Json()["items"].size(), 1u);
    EXPECT_EQ(several.Json()["items"]["gamesave"]["version"], 2);
}

TEST(SavesApi, OfTwoDevicesRacingExactlyOneWinsAndTheOtherGetsTheWinnersCopy) {
    TestServer server;
    const SignedIn p = server.SignIn();
    constexpr int kRounds = 40;
    std::atomic<int> wins{0};
    std::atomic<int> conflictsWithWinnersCopy{0};
    std::atomic<int> other{0};
    // The round number doubles as the expected version: round 0 creates version 1, round 1 turns
    // it into 2, and so on. That works only while every round has exactly one winner.
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::thread> devices;
        for (int device = 0; device < 2; ++device) {
            // The device number is copied because the inner loop changes it while threads are
            // starting. The round may be captured by reference, since both threads are joined
            // before it moves on.
            devices.emplace_back([&, device] {
                auto client = server.Client();
                const std::string mine =
                    "round " + std::to_string(round) + " device " + std::to_string(device);
                const auto r =
                    client.Put(ItemPath(p), {{"value", mine}, {"expectedVersion", round}}, p.token);
                if (r.status == 200) {
                    // The loser must be shown the version the winner just made, with a value that
                    // is not its own. Its own value in a 409 would mean that the refused write was
                    // stored after all.
                    ++wins;
                } else if (r.status == 409 && r.Json()["current"]["version"] == round + 1 &&
                           r.Json()["current"]["value"] != mine) {
                    ++conflictsWithWinnersCopy;
                } else {
                    ++other;
                }
            });
        }
        for (auto& d : devices) {
            d.join();
        }
    }
    // 80 writes in all: 40 wins, 40 conflicts and nothing else, so neither a double win nor a
    // failed request goes unnoticed.
    EXPECT_EQ(wins, kRounds);
    EXPECT_EQ(conflictsWithWinnersCopy, kRounds);
    EXPECT_EQ(other, 0);
}

TEST(SavesApi, APlayerReachesOnlyTheirOwnItems) {
    TestServer server;
    const SignedIn a = server.SignIn();
    const SignedIn b = server.SignIn();
    auto client = server.Client();
    ASSERT_EQ(
        client.Put(ItemPath(a), {{"value", "a's save"}, {"expectedVersion", 0}}, a.token).status,
        200);
    const auto read = client.Get(ItemPath(a), b.token);
    EXPECT_EQ(read.status, 403);
    // A refusal must not carry the value it protects.
    EXPECT_EQ(read.body.find("a's save"), std::string::npos);
    // Version 1 is the one really stored, so the refusal comes from the ownership and not from a
    // version conflict.
    EXPECT_EQ(client.Put(ItemPath(a), {{"value", "b"}, {"expectedVersion", 1}}, b.token).status,
              403);
    EXPECT_EQ(client.Get("/v1/players/" + a.playerId + "/saves?keys=gamesave", b.token).status,
              403);
    EXPECT_EQ(client.Get(ItemPath(a), a.token).Json()["value"], "a's save");
}

TEST(SavesApi, RefusesBadKeysBadValuesAndTooManyItems) {
    TestServer server([](ServerSettings& s) {
        s.api.maxSaveItems = 3;
        s.api.maxSaveValueBytes = 1000;
    });
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    // Encoded braces, a parent path, a leading dot, a star, and a key of 65 characters. The body
    // sent with them is valid, so the error has to name the key.
    const std::vector<std::string> badKeys = {"a%7Bb%7D", "..", ".hidden", "k*",
                                              std::string(65, 'k')};
    for (const std::string& key : badKeys) {
        const auto r =
            client.Put(ItemPath(p, key), {{"value", "x"}, {"expectedVersion", 0}}, p.token);
        EXPECT_EQ(r.status, 400) << key;
        EXPECT_EQ(r.Json()["error"], "invalid_key") << key;
    }
    // 1001 characters is one over the limit set above. The others have a number as value, or a
    // version that is negative, fractional or missing.
    const nlohmann::json badBodies[] = {
        {{"value", std::string(1001, 'x')}, {"expectedVersion", 0}},
        {{"value", 12}, {"expectedVersion", 0}},
        {{"value", "x"}, {"expectedVersion", -1}},
        {{"value", "x"}, {"expectedVersion", 1.5}},
        {{"value", "x"}},
    };
    for (const auto& body : badBodies) {
        EXPECT_EQ(client.Put(ItemPath(p), body, p.token).status, 400) << body.dump().substr(0, 80);
    }
    // Three new items fill the limit exactly, which also shows that none of the refused writes
    // above took up a place.
    for (const char* key : {"k1", "k2", "k3"}) {
        EXPECT_EQ(
            client.Put(ItemPath(p, key), {{"value", "x"}, {"expectedVersion", 0}}, p.token).status,
            200);
    }
    const auto fourth =
        client.Put(ItemPath(p, "k4"), {{"value", "x"}, {"expectedVersion", 0}}, p.token);
    EXPECT_EQ(fourth.status, 409);
    // A version conflict answers 409 as well, so the client has to go by the error code to tell
    // the two apart.
    EXPECT_EQ(fourth.Json()["error"], "too_many_items");
    // Replacing an item does not raise the count, so a player at the limit can still save.
    EXPECT_EQ(
        client.Put(ItemPath(p, "k3"), {{"value", "y"}, {"expectedVersion", 1}}, p.token).status,
        200);
}

}  // namespace
}  // namespace Bastion::Server::Testing
