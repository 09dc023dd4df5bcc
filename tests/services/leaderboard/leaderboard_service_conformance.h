// leaderboard_service_conformance.h -- the behaviour every ILeaderboardService must show, as a
// value-parameterised suite any implementation can run. A suite binary includes this header
// once and instantiates it with a factory of harnesses:
//
//   INSTANTIATE_TEST_SUITE_P(Embedded, LeaderboardServiceConformance,
//                            ::testing::Values(HarnessFactory([] { return MakeMine(); })),
//                            [](const auto&) { return std::string("Mine"); });
// (the name keeps the test names stable for CTest).
//
// Each test makes one harness: a fresh, empty store that every service it hands out shares.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/leaderboard/leaderboard_service.h"

namespace Ombrel::Model::Leaderboard::Testing {

// What an implementation supplies to run the suite. The pure virtual methods describe its store;
// the virtual ones with a body have defaults that suit a local store and are overridden when
// answers need real time or past weeks are closed.
class LeaderboardServiceHarness {
public:
    virtual ~LeaderboardServiceHarness() = default;
    // A service signed in as the player `player` (a tag of the test's choosing; equal tags are
    // the same player).
    virtual std::unique_ptr<ILeaderboardService> ServiceFor(const std::string& player) = 0;
    // A week the store takes submits for, and another week that is readable.
    virtual std::string OpenWeek() = 0;
    // Must differ from OpenWeek() and must start out empty, because WeeksAndBoardsAreKeptApart
    // checks both.
    virtual std::string OtherWeek() = 0;
    // Whether OtherWeek() takes submits too (a local store does; a server closes past weeks).
    virtual bool OtherWeekTakesSubmits() { return true; }
    // Lets time pass between two Update() calls while an answer is awaited.
    virtual void Wait() {}
    // How many Update() rounds an answer may take.
    virtual int MaxRounds() { return 200; }
};

using HarnessFactory = std::function<std::unique_ptr<LeaderboardServiceHarness>()>;

// Turns the callback interface into plain calls: Submit and Fetch start a request, Await pumps
// Update() until the answer is in, and the test reads the returned result.
class LeaderboardServiceConformance : public ::testing::TestWithParam<HarnessFactory> {
protected:
    // GetParam() is the factory, and the second pair of parentheses calls it. Building the harness
    // here gives each test its own empty store, so scores cannot leak from one test to the next.
    void SetUp() override { _harness = GetParam()(); }

    LeaderboardServiceHarness& Harness() { return *_harness; }
    BoardId Money() { return {"MoneyEarned", _harness->OpenWeek()}; }

    // Result cannot be deduced and is named by the caller; it needs a default constructor and the
    // fields status and message. Start receives the callback and must issue exactly the request
    // whose answer is awaited.
    template <typename Result, typename Start>
    Result Await(ILeaderboardService& service, Start start) {
        std::optional<Result> result;
        start([&result](const Result& r) { result = r; });
        // Stops at the first answer or after MaxRounds() updates; with the default 200 rounds of
        // 0.016 that is 3.2 seconds of service time. Wait() is skipped once the answer is in, so a
        // quick store loses no time.
        for (int round = 0; !result && round < _harness->MaxRounds(); ++round) {
            service.Update(0.016);
            if (!result)
                _harness->Wait();
        }
        // A missing answer fails the test but still returns a result marked Unavailable, so the
        // caller's own status check stops it instead of reading an empty optional.
        if (!result) {
            ADD_FAILURE() << "no answer";
            Result none{};
            none.status = LeaderboardStatus::Unavailable;
            none.message = "no answer";
            return none;
        }
        return *result;
    }

    // The generic lambda lets Await pass its own closure, which converts to the callback type
    // SubmitScore expects.
    SubmitResult Submit(ILeaderboardService& service, const BoardId& board, const std::string& name,
                        std::int32_t score) {
        return Await<SubmitResult>(
            service, [&](auto done) { service.SubmitScore(board, name, score, done); });
    }

    BoardPage Fetch(ILeaderboardService& service, const BoardId& board, int limit = 10) {
        return Await<BoardPage>(service,
                                [&](auto done) { service.FetchBoard(board, limit, done); });
    }

private:
    std::unique_ptr<LeaderboardServiceHarness> _harness;
};

// The second submit is compared with the stored 100, not added to it: the board must show 250, in
// one entry. The same entry has to appear both in the list and as page.me.
TEST_P(LeaderboardServiceConformance, AHigherScoreReplacesTheStoredOne) {
    auto me = Harness().ServiceFor("p1");
    SubmitResult first = Submit(*me, Money(), "abc", 100);
    ASSERT_EQ(first.status, LeaderboardStatus::Ok) << first.message;
    EXPECT_TRUE(first.improved);
    EXPECT_EQ(first.score, 100);
    EXPECT_EQ(first.rank, 1);

    SubmitResult higher = Submit(*me, Money(), "abc", 250);
    ASSERT_EQ(higher.status, LeaderboardStatus::Ok) << higher.message;
    EXPECT_TRUE(higher.improved);
    EXPECT_EQ(higher.score, 250);

    BoardPage page = Fetch(*me, Money());
    ASSERT_EQ(page.status, LeaderboardStatus::Ok) << page.message;
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.entries[0].score, 250);
    EXPECT_TRUE(page.entries[0].isCurrentUser);
    ASSERT_TRUE(page.me.has_value());
    EXPECT_EQ(page.me->score, 250);
    EXPECT_EQ(page.me->rank, 1);
}

// The submits are answered Ok, not refused; improved is false and the returned score is the stored
// best.
TEST_P(LeaderboardServiceConformance, ALowerOrEqualScoreKeepsTheStoredOne) {
    auto me = Harness().ServiceFor("p1");
    ASSERT_EQ(Submit(*me, Money(), "abc", 500).status, LeaderboardStatus::Ok);
    // 499 is just below, 500 is the tie that must not count as an improvement, and 1 is far below.
    for (std::int32_t score : {499, 500, 1}) {
        SubmitResult result = Submit(*me, Money(), "abc", score);
        ASSERT_EQ(result.status, LeaderboardStatus::Ok) << result.message;
        EXPECT_FALSE(result.improved) << score;
        EXPECT_EQ(result.score, 500) << score;
    }
    BoardPage page = Fetch(*me, Money());
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.entries[0].score, 500);
}

// The name and the score are updated by separate rules: a submit of 5 loses to the stored 10 but
// still renames the entry.
TEST_P(LeaderboardServiceConformance, TheLatestNameIsShown) {
    auto me = Harness().ServiceFor("p1");
    ASSERT_EQ(Submit(*me, Money(), "abc", 10).status, LeaderboardStatus::Ok);
    ASSERT_EQ(Submit(*me, Money(), "Renamed_", 5).status, LeaderboardStatus::Ok);
    BoardPage page = Fetch(*me, Money());
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.entries[0].name, "Renamed_");
    EXPECT_EQ(page.entries[0].score, 10);
}

// Zero is refused along with negative scores, so the lowest score worth submitting is 1. The empty
// board afterwards shows that a refusal stores nothing, neither an entry nor a rank for the
// player.
TEST_P(LeaderboardServiceConformance, BadNamesAndScoresAreRefused) {
    auto me = Harness().ServiceFor("p1");
    EXPECT_EQ(Submit(*me, Money(), "abc", 0).status, LeaderboardStatus::Refused);
    EXPECT_EQ(Submit(*me, Money(), "abc", -5).status, LeaderboardStatus::Refused);
    EXPECT_EQ(Submit(*me, Money(), "1abc", 10).status, LeaderboardStatus::Refused);
    EXPECT_EQ(Submit(*me, Money(), "", 10).status, LeaderboardStatus::Refused);
    BoardPage page = Fetch(*me, Money());
    ASSERT_EQ(page.status, LeaderboardStatus::Ok) << page.message;
    EXPECT_TRUE(page.entries.empty());
    EXPECT_FALSE(page.me.has_value());
}

// Bob has 900, Dee 600, and Ann, Cid and Eve tie at 300. The order among the tied is left to the
// implementation, but it must be the same for every reader and every repeat.
TEST_P(LeaderboardServiceConformance, TopEntriesComeBestFirstWithTiesInAStableOrder) {
    const std::vector<std::pair<std::string, std::int32_t>> players = {
        {"Ann", 300}, {"Bob", 900}, {"Cid", 300}, {"Dee", 600}, {"Eve", 300}};
    std::vector<std::unique_ptr<ILeaderboardService>> services;
    for (const auto& [name, score] : players) {
        services.push_back(Harness().ServiceFor(name));
        ASSERT_EQ(Submit(*services.back(), Money(), name, score).status, LeaderboardStatus::Ok);
    }
    // A limit of 4 cuts through the three tied players, so the cut itself depends on a stable
    // order: places 3 and 4 must hold the same two names as in the longer fetch below.
    BoardPage page = Fetch(*services[0], Money(), 4);
    ASSERT_EQ(page.status, LeaderboardStatus::Ok) << page.message;
    ASSERT_EQ(page.entries.size(), 4u);
    EXPECT_EQ(page.entries[0].name, "Bob");
    EXPECT_EQ(page.entries[1].name, "Dee");
    // Ranks run 1, 2, 3, 4 without gaps or sharing, so tied scores still get different ranks.
    for (std::size_t i = 0; i < page.entries.size(); ++i)
        EXPECT_EQ(page.entries[i].rank, static_cast<int>(i) + 1);
    EXPECT_EQ(page.entries[2].score, 300);
    EXPECT_EQ(page.entries[3].score, 300);

    // Every reader sees one order of the tied players, again and again.
    BoardPage all = Fetch(*services[1], Money(), 10);
    ASSERT_EQ(all.entries.size(), 5u);
    std::vector<std::string> order;
    for (const auto& entry : all.entries)
        order.push_back(entry.name);
    EXPECT_EQ(order[2], page.entries[2].name);
    EXPECT_EQ(order[3], page.entries[3].name);
    for (int again = 0; again < 3; ++again) {
        // Read through a third service, so an order that depended on who asks would show up here.
        BoardPage repeat = Fetch(*services[2], Money(), 10);
        ASSERT_EQ(repeat.entries.size(), 5u);
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(repeat.entries[i].name, order[i]);
    }
    // Each reader finds itself marked, and only itself.
    for (std::size_t p = 0; p < players.size(); ++p) {
        BoardPage mine = Fetch(*services[p], Money(), 10);
        ASSERT_TRUE(mine.me.has_value());
        EXPECT_EQ(mine.me->name, players[p].first);
        // Counting matters: a page that marked nobody would pass the checks inside the loop, and
        // only the count of exactly 1 catches it.
        int marked = 0;
        for (const auto& entry : mine.entries) {
            if (entry.isCurrentUser) {
                ++marked;
                EXPECT_EQ(entry.name, players[p].first);
                EXPECT_EQ(entry.rank, mine.me->rank);
            }
        }
        EXPECT_EQ(marked, 1);
    }
}

// Eleven players score 1000, 1010 and so on up to 1100, and the twelfth scores 7. A page of ten
// ends at 1010, so the reader is outside the list and can be found only through page.me.
TEST_P(LeaderboardServiceConformance, ThePlayersRankIsKnownOutsideTheTopEntries) {
    std::vector<std::unique_ptr<ILeaderboardService>> others;
    for (int i = 0; i < 11; ++i) {
        const std::string name = "Player" + std::to_string(i);
        others.push_back(Harness().ServiceFor(name));
        ASSERT_EQ(Submit(*others.back(), Money(), name, 1000 + 10 * i).status,
                  LeaderboardStatus::Ok);
    }
    auto me = Harness().ServiceFor("me");
    SubmitResult mine = Submit(*me, Money(), "Last_one", 7);
    ASSERT_EQ(mine.status, LeaderboardStatus::Ok) << mine.message;
    // The rank in the submit answer counts the whole board, eleven better scores plus one, and
    // must agree with the rank fetched below.
    EXPECT_EQ(mine.rank, 12);

    BoardPage page = Fetch(*me, Money(), 10);
    ASSERT_EQ(page.entries.size(), 10u);
    EXPECT_EQ(page.entries.front().score, 1100);
    for (const auto& entry : page.entries)
        EXPECT_FALSE(entry.isCurrentUser);
    ASSERT_TRUE(page.me.has_value());
    EXPECT_EQ(page.me->rank, 12);
    EXPECT_EQ(page.me->score, 7);
    EXPECT_EQ(page.me->name, "Last_one");
    EXPECT_TRUE(page.me->isCurrentUser);
}

// A board is the pair of its name and its week, so changing either one must lead to separate
// scores.
TEST_P(LeaderboardServiceConformance, WeeksAndBoardsAreKeptApart) {
    auto me = Harness().ServiceFor("p1");
    const BoardId money = Money();
    const BoardId enemies{"EnemiesDestroyed", Harness().OpenWeek()};
    const BoardId otherWeek{"MoneyEarned", Harness().OtherWeek()};
    // If a harness returned the same week twice, the checks below would compare a board with
    // itself.
    ASSERT_NE(money.week, otherWeek.week);

    ASSERT_EQ(Submit(*me, money, "abc", 40).status, LeaderboardStatus::Ok);
    ASSERT_EQ(Submit(*me, enemies, "abc", 3).status, LeaderboardStatus::Ok);

    // A week nobody has played is answered with Ok and an empty page, not with an error.
    BoardPage past = Fetch(*me, otherWeek);
    ASSERT_EQ(past.status, LeaderboardStatus::Ok) << past.message;
    EXPECT_TRUE(past.entries.empty());
    EXPECT_FALSE(past.me.has_value());

    // Stores that close past weeks skip this part. The 900 is chosen above 40, so if weeks were
    // mixed it would replace the open week's score and the check below would fail.
    if (Harness().OtherWeekTakesSubmits()) {
        ASSERT_EQ(Submit(*me, otherWeek, "abc", 900).status, LeaderboardStatus::Ok);
        BoardPage then = Fetch(*me, otherWeek);
        ASSERT_EQ(then.entries.size(), 1u);
        EXPECT_EQ(then.entries[0].score, 900);
    }
    BoardPage now = Fetch(*me, money);
    ASSERT_EQ(now.entries.size(), 1u);
    EXPECT_EQ(now.entries[0].score, 40);
    // The page names the board it answers for, which lets a caller with several requests under way
    // tell them apart.
    EXPECT_EQ(now.board, money);
    BoardPage kills = Fetch(*me, enemies);
    ASSERT_EQ(kills.entries.size(), 1u);
    EXPECT_EQ(kills.entries[0].score, 3);
}

// The subscription is taken before the submit, and the object returned has to be kept, since it is
// what Reset() ends.
TEST_P(LeaderboardServiceConformance, ASubmitThatChangesABoardIsAnnounced) {
    auto me = Harness().ServiceFor("p1");
    std::vector<BoardId> changed;
    engine::Subscription subscription =
        me->SubscribeBoardChanged([&changed](const BoardId& board) { changed.push_back(board); });
    ASSERT_EQ(Submit(*me, Money(), "abc", 70).status, LeaderboardStatus::Ok);
    // The announcement may come later than the submit's answer, so Update() is pumped again until
    // it arrives or the rounds run out.
    for (int round = 0; changed.empty() && round < Harness().MaxRounds(); ++round) {
        me->Update(0.016);
        if (changed.empty())
            Harness().Wait();
    }
    ASSERT_FALSE(changed.empty());
    // Searches the list instead of comparing it, as a service may announce the board more than
    // once or name others too.
    EXPECT_NE(std::find(changed.begin(), changed.end(), Money()), changed.end());

    // A dropped subscription hears nothing more.
    subscription.Reset();
    // Cleared after the reset, so whatever is found later was heard by a dropped subscription. The
    // 80 beats the stored 70, so the board really changes and the silence is not for lack of news.
    changed.clear();
    ASSERT_EQ(Submit(*me, Money(), "abc", 80).status, LeaderboardStatus::Ok);
    for (int round = 0; round < 3; ++round)
        me->Update(0.016);
    EXPECT_TRUE(changed.empty());
}

// Update() is never called here, so any answer must have come from inside the call itself. Await
// would not notice that, because it accepts a result that is already set. Callers may rely on
// their code after the call running before the callback.
TEST_P(LeaderboardServiceConformance, AnswersNeverArriveInsideTheCall) {
    auto me = Harness().ServiceFor("p1");
    bool answered = false;
    me->SubmitScore(Money(), "abc", 5, [&answered](const SubmitResult&) { answered = true; });
    EXPECT_FALSE(answered);
    me->FetchBoard(Money(), 10, [&answered](const BoardPage&) { answered = true; });
    EXPECT_FALSE(answered);
}

}  // namespace Ombrel::Model::Leaderboard::Testing
