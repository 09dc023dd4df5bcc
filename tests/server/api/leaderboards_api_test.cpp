/*
 * Exercises the weekly leaderboards over HTTP: a score is posted to a named board for a week,
 * replaces the player's stored one only when it is better, and is read back as the top entries
 * plus the caller's own rank. Names, values and the growth of a total are checked before a score
 * is stored. Which weeks accept scores depends on the server's clock, so the rollover test sets it
 * by hand, while the growth test moves it forward in small steps.
 */
#include <gtest/gtest.h>

#include "server/redis/redis_connection.h"
#include "tests/server/support/test_server.h"

namespace Bastion::Server::Testing {
namespace {

// In milliseconds, the unit of SetNow, Advance and Redis's PTTL, so the values can be added up
// directly.
constexpr std::int64_t kHour = 3600 * 1000;
// Monday 2026-06-08 00:00 UTC: week 202624 begins.
constexpr std::int64_t kMonday = 1780876800000;

// The score is a long long so that a test can send 3000000000, which does not fit 32 bits.
nlohmann::json Score(const std::string& name, long long score) {
    return {{"name", name}, {"score", score}};
}

TEST(LeaderboardsApi, ALowerScoreKeepsTheStoredOne) {
    TestServer server;
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    const auto first =
        client.Post("/v1/leaderboards/MoneyEarned/scores", Score("abc", 500), p.token);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(first.Json()["improved"].get<bool>());
    const auto lower =
        client.Post("/v1/leaderboards/MoneyEarned/scores", Score("abc", 300), p.token);
    ASSERT_EQ(lower.status, 200);
    EXPECT_FALSE(lower.Json()["improved"].get<bool>());
    // The answer carries the stored 500 and not the 300 just sent, so the client learns which
    // score stands.
    EXPECT_EQ(lower.Json()["score"], 500);
    const auto board = client.Get("/v1/leaderboards/MoneyEarned", p.token).Json();
    EXPECT_EQ(board["me"]["score"], 500);
    EXPECT_EQ(board["entries"][0]["score"], 500);
    // Another board is apart.
    EXPECT_TRUE(client.Get("/v1/leaderboards/EnemiesDestroyed", p.token).Json()["me"].is_null());
}

TEST(LeaderboardsApi, TheCallerSeesTheirRankOutsideTheTop) {
    TestServer server;
    auto client = server.Client();
    std::vector<SignedIn> players;
    // Scores run from 100 for player0 to 210 for player11. The top ten therefore end with player2
    // at 120, and player0 is left outside at rank 12.
    for (int i = 0; i < 12; ++i) {
        players.push_back(server.SignIn());
        const auto r =
            client.Post("/v1/leaderboards/EnemiesDestroyed/scores",
                        Score("player" + std::to_string(i), 100 + i * 10), players.back().token);
        ASSERT_EQ(r.status, 200) << r.body;
    }
    const auto last =
        client.Get("/v1/leaderboards/EnemiesDestroyed?limit=10", players[0].token).Json();
    ASSERT_EQ(last["entries"].size(), 10u);
    EXPECT_EQ(last["entries"][0]["name"], "player11");
    EXPECT_EQ(last["entries"][0]["rank"], 1);
    EXPECT_EQ(last["entries"][9]["score"], 120);
    for (const auto& entry : last["entries"]) {
        EXPECT_FALSE(entry["isCurrentUser"].get<bool>());
        // Player ids form part of the save paths, so a public board must not give them away.
        EXPECT_FALSE(entry.contains("playerId"));
    }
    EXPECT_EQ(last["me"]["rank"], 12);
    EXPECT_EQ(last["me"]["score"], 100);
    const auto top =
        client.Get("/v1/leaderboards/EnemiesDestroyed?limit=3", players[10].token).Json();
    // player10 holds 200, second to the 210 of player11, so the caller's entry is at index 1 and
    // is marked there.
    EXPECT_TRUE(top["entries"][1]["isCurrentUser"].get<bool>());
    EXPECT_EQ(top["me"]["rank"], 2);
}

TEST(LeaderboardsApi, AWeekRolloverStartsFreshBoardsAndKeepsTheOldOneReadable) {
    TestServer server;
    server.SetNow(kMonday - 2 * kHour);  // Sunday 22:00 UTC
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    const auto sunday =
        client.Post("/v1/leaderboards/MoneyEarned/scores", Score("abc", 900), p.token);
    ASSERT_EQ(sunday.status, 200) << sunday.body;
    EXPECT_EQ(sunday.Json()["week"], "202623");

    // 11:00 UTC on Monday is 23:00 on Sunday at UTC-12, so a score that names the old week is
    // still accepted.
    server.SetNow(kMonday + 11 * kHour);  // still Sunday in the far west
    const SignedIn q = server.SignIn();
    nlohmann::json late = Score("west", 50);
    late["week"] = "202623";
    EXPECT_EQ(client.Post("/v1/leaderboards/MoneyEarned/scores", late, q.token).status, 200);

    // At 13:00 UTC it is already 01:00 on Monday at UTC-12. From here on the old week can be read
    // but takes no more scores.
    server.SetNow(kMonday + 13 * kHour);  // Monday everywhere
    const SignedIn fresh = server.SignIn();
    const auto now = client.Get("/v1/leaderboards/MoneyEarned", fresh.token).Json();
    EXPECT_EQ(now["week"], "202624");
    EXPECT_TRUE(now["entries"].empty());
    // Posted by a player with no score in that week, so the refusal can only come from the week
    // and not from a better stored score.
    const auto closed = client.Post("/v1/leaderboards/MoneyEarned/scores", late, fresh.token);
    EXPECT_EQ(closed.status, 422);
    EXPECT_EQ(closed.Json()["error"], "week_closed");
    const auto old = client.Get("/v1/leaderboards/MoneyEarned?week=202623", fresh.token).Json();
    // The 900 from Sunday and the late 50 from the west share the old board.
    ASSERT_EQ(old["entries"].size(), 2u);
    EXPECT_EQ(old["entries"][0]["score"], 900);

    // The old week's board goes away some weeks after the week ends.
    RedisAddress address;
    address.port = server.Redis().Port();
    RedisConnection redis(address);
    // PTTL gives the remaining life of a key, or a negative number when it has no expiry or does
    // not exist, so a board that is kept for good would fail the lower bound below. The old week
    // ends at kMonday, and the board must expire between four and five weeks later.
    const auto ttl = redis.Command({"PTTL", "lb:{MoneyEarned-202623}"});
    const std::int64_t expiresAt = server.Now() + ttl.integer;
    EXPECT_GT(expiresAt, kMonday + 4 * 7 * 24 * kHour);
    EXPECT_LT(expiresAt, kMonday + 5 * 7 * 24 * kHour);
}

TEST(LeaderboardsApi, HostileNamesAreRefusedAndNothingIsStored) {
    TestServer server;
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    // Among these are a right-to-left override, a line break, a zero byte and a no-break space,
    // which could disguise a name or break what it is written into. The override string is split
    // in two because the e of evil would otherwise be read as part of the hex escape, and the name
    // with the zero byte needs its length, or it would end after ab.
    const std::vector<std::string> names = {"<script>alert(1)</script>",
                                            "ab",
                                            "1abc",
                                            "abc-",
                                            "ab._",
                                            "Robert'); DROP TABLE--",
                                            "a\xE2\x80\xAE"
                                            "evil",
                                            "abc\r\nSet-Cookie: x",
                                            std::string("ab\0cd", 5),
                                            "a{x}b",
                                            std::string(25, 'a'),
                                            "adm\xC2\xA0in"};
    for (const auto& name : names) {
        const auto r = client.Post("/v1/leaderboards/MoneyEarned/scores", Score(name, 10), p.token);
        EXPECT_EQ(r.status, 400) << name;
    }
    // 0xC3 opens a two-byte character, but the closing quote follows. The body is written by hand
    // because nlohmann throws when it dumps invalid UTF-8.
    const auto cut =
        client.Send("POST", "/v1/leaderboards/MoneyEarned/scores",
                    "{\"name\":\"ab\xC3\",\"score\":10}", {{"Authorization", "Bearer " + p.token}});
    EXPECT_EQ(cut.status, 400);  // cut UTF-8
    // Names the game's own filter refuses, with the disguises it sees through.
    for (const std::string name : {"Fuck_you", "sh1tstorm", "B.i.t.c.h_", "Porra99", "Merrrda"}) {
        // The disguises are an underscore, a digit for a letter, dots between letters, digits at
        // the end and a repeated letter.
        const auto r = client.Post("/v1/leaderboards/MoneyEarned/scores", Score(name, 10), p.token);
        EXPECT_EQ(r.status, 400) << name;
        EXPECT_EQ(r.Json()["error"], "invalid_name") << name;
        EXPECT_NE(r.Json()["message"].get<std::string>().find("not allowed"), std::string::npos);
    }
    EXPECT_TRUE(client.Get("/v1/leaderboards/MoneyEarned", p.token).Json()["entries"].empty());
    // Letters outside ASCII are welcome, so the name check cannot simply refuse every byte above
    // 127.
    EXPECT_EQ(
        client.Post("/v1/leaderboards/MoneyEarned/scores", Score("Zoë_fan", 10), p.token).status,
        200);
}

TEST(LeaderboardsApi, ATotalGrowingFasterThanPlayCanPayIsRefused) {
    TestServer server;
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    const std::string path = "/v1/leaderboards/EnemiesDestroyed/scores";
    // Mid-week, so the week's elapsed time allows a large first total, but not an absurd one.
    const auto absurd = client.Post(path, Score("abc", 2000000000), p.token);
    EXPECT_EQ(absurd.status, 422);
    EXPECT_EQ(absurd.Json()["error"], "implausible_score");
    ASSERT_EQ(client.Post(path, Score("abc", 1000), p.token).status, 200);
    // The shipped longest stage holds 40 rows of 6 enemies, at least a second a row: a total
    // may grow by 240 at once plus 6 a second.
    server.Advance(1000);
    // One second allows 240 + 6 = 246 more, so 1246 is exactly the highest total that passes.
    EXPECT_EQ(client.Post(path, Score("abc", 1246), p.token).status, 200);
    server.Advance(1000);
    // The next limit is 1246 + 246 = 1492, so 1493 is one too many. The refused try must change
    // nothing, since 1492 has to pass right after it.
    EXPECT_EQ(client.Post(path, Score("abc", 1493), p.token).status, 422);
    EXPECT_EQ(client.Post(path, Score("abc", 1492), p.token).status, 200);
    server.Advance(600 * 1000);
    // 600 seconds allow 240 + 3600 = 3840 more, up to 5332, so 5000 fits.
    EXPECT_EQ(client.Post(path, Score("abc", 5000), p.token).status, 200);  // ten minutes of play
    EXPECT_EQ(client.Get("/v1/leaderboards/EnemiesDestroyed", p.token).Json()["me"]["score"], 5000);
}

TEST(LeaderboardsApi, RefusesUnknownBoardsAndBadQueries) {
    TestServer server;
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    EXPECT_EQ(client.Get("/v1/leaderboards/Gold", p.token).status, 404);
    EXPECT_EQ(client.Post("/v1/leaderboards/Gold/scores", Score("abc", 1), p.token).status, 404);
    // The limits are out of range or not a number, and the weeks have four and five digits where a
    // code such as 202624 has six.
    for (const char* query :
         {"?limit=0", "?limit=101", "?limit=ten", "?week=2024", "?week=20240"}) {
        EXPECT_EQ(client.Get(std::string("/v1/leaderboards/MoneyEarned") + query, p.token).status,
                  400)
            << query;
    }
    // These get 400 for a value that is no valid score at all, unlike the 422 for the 2000000000
    // above, which is a valid number but not a plausible one.
    for (const auto& body : {Score("abc", 0), Score("abc", -5), Score("abc", 3000000000LL),
                             nlohmann::json{{"name", "abc"}, {"score", "12"}}}) {
        EXPECT_EQ(client.Post("/v1/leaderboards/MoneyEarned/scores", body, p.token).status, 400)
            << body.dump();
    }
}

}  // namespace
}  // namespace Bastion::Server::Testing
