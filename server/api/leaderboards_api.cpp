// leaderboards_api.cpp -- weekly boards: a submit keeps the higher score; a read gives the
// top entries and the caller's own rank and score wherever they stand.
#include <algorithm>
#include <charconv>

#include "server/api/handlers.h"
#include "server/api/redis_keys.h"
#include "server/api/redis_scripts.h"
#include "server/api/score_limits.h"
#include "server/core/week_window.h"
#include "services/leaderboard/user_name_rule.h"

namespace Bastion::Server::Handlers {
namespace {

namespace Lb = Ombrel::Model::Leaderboard;

// Takes scores for weekly boards and reads them back. Both handlers resolve the board kind from
// the path and join it with a week key into the board name, from which the Redis keys are built.
// SubmitScore validates everything it can locally, then leaves the plausibility check and the
// write to one script; ReadBoard turns another script's flat answer into ranked entries. Weeks and
// expiry are reckoned from the server's clock, passed in as milliseconds.
constexpr std::int64_t kWeekMs = 7LL * 24 * 3600 * 1000;

// Only kinds found in the score limits pass, so the text that reaches a Redis key is the kind's
// own name.
BoardKind Kind(const ApiContext& context, const ApiCall& call) {
    const auto kind = context.rules.scores.Find(call.params.at(0));
    if (!kind) {
        throw ApiError(404, "unknown_board",
                       "boards are MoneyEarned, EnemiesDestroyed and TargetsDestroyed");
    }
    return *kind;
}

std::string BoardName(const BoardKind& kind, const std::string& week) {
    return std::string(kind.name) + "-" + week;
}

// Scores arrive as integers when a script returns a Lua number and as text when they come straight
// from the sorted set. Parsing stops at the first character that does not fit, and an empty or nil
// reply gives 0.
long long ParseScore(const RedisReply& reply) {
    if (reply.type == RedisReply::Type::Integer) {
        return reply.integer;
    }
    long long value = 0;
    std::from_chars(reply.str.data(), reply.str.data() + reply.str.size(), value);
    return value;
}

}  // namespace

// The board's lifetime runs from the end of the week's acceptance, not from now: with 4 weeks kept
// and latestMs two days ahead it is 172800 + 2419200 = 2592000 seconds. The floor of 1 matters
// because EXPIRE with zero or less deletes the key at once.
HttpResponse SubmitScore(ApiContext& context, const ApiCall& call) {
    const BoardKind kind = Kind(context, call);
    const auto body = ParseJsonObject(call.request.body);
    const std::string name = RequireString(body, "name", 1, 128);
    if (!Lb::IsValidUserName(name)) {
        throw ApiError(400, "invalid_name",
                       "a name has 3 to 24 characters, starts with a letter and ends with a "
                       "letter, a digit or \"_\"");
    }
    if (context.rules.names.IsOffensive(name)) {
        throw ApiError(400, "invalid_name", "this name is not allowed on the leaderboards");
    }
    // The upper bound is 2^31 - 1, far below 2^53, so the script's Lua numbers and the sorted
    // set's doubles hold each score exactly.
    const std::int64_t score = RequireInteger(body, "score", 1, 2147483647);
    const std::int64_t now = context.clock();
    const auto weeks = AcceptedWeeks(now);
    // Without a "week" field the first accepted week is used. The pointer refers into weeks, which
    // must stay alive and unchanged until the script call has been built.
    const WeekSpan* week = &weeks.front();
    if (const auto asked = OptionalString(body, "week", 1, 8)) {
        // Cleared so that a week the client names but the server does not accept ends in 422
        // instead of silently falling back to the default.
        week = nullptr;
        for (const WeekSpan& w : weeks) {
            if (w.key == *asked) {
                week = &w;
            }
        }
        if (week == nullptr) {
            throw ApiError(422, "week_closed", "week " + *asked + " is not open for scores");
        }
    }
    const std::string board = BoardName(kind, week->key);
    // Relative, so the server's clock decides and Redis's does not have to agree with it.
    const std::int64_t keepSeconds = std::max<std::int64_t>(
        1, (week->latestMs + context.options.boardRetentionWeeks * kWeekMs - now) / 1000);
    auto redis = context.redis.Acquire();
    const auto reply =
        redis->Eval(Scripts::ScoreSubmit(),
                    {Keys::Board(board), Keys::BoardNames(board), Keys::BoardGrowth(board)},
                    {call.playerId, std::to_string(score), std::to_string(now), name,
                     std::to_string(kind.perSecond), std::to_string(kind.burst),
                     std::to_string(week->earliestMs), std::to_string(keepSeconds)});
    // Only two elements are asked for at first, because a refusal is just {-1, best}; the longer
    // answer is checked further down, before the rank is read.
    const auto& r = ExpectArray(reply, 2).elements;
    if (r[0].integer == -1) {
        context.logger.Write(LogLevel::Warning, "implausible score refused",
                             {{"player", call.playerId},
                              {"board", board},
                              {"score", std::to_string(score)},
                              {"stored", std::to_string(ParseScore(r[1]))}});
        throw ApiError(422, "implausible_score", "the total grew faster than play can pay");
    }
    ExpectArray(reply, 3);
    return JsonResponse(
        200, {{"board", board},
              {"week", week->key},
              {"improved", r[0].integer == 1},
              {"score", ParseScore(r[1])},
              {"rank", r[2].IsNil() ? nlohmann::json(nullptr) : nlohmann::json(r[2].integer + 1)}});
}

// Unlike a submit, a read takes any well-formed week, open or not. A board that does not exist
// gives an empty list and a null "me", not a 404.
HttpResponse ReadBoard(ApiContext& context, const ApiCall& call) {
    const BoardKind kind = Kind(context, call);
    std::string week = CurrentWeekKey(context.clock());
    if (const auto asked = QueryValue(call.request.query, "week")) {
        if (!IsWeekKeyText(*asked)) {
            throw ApiError(400, "invalid_query", "week is a year and a week number, e.g. 20245");
        }
        week = *asked;
    }
    int limit = context.options.defaultBoardLimit;
    if (const auto asked = QueryValue(call.request.query, "limit")) {
        // The whole text must be a number: "10x" stops early, so end falls short, while an empty
        // or overflowing text sets ec.
        const auto [end, ec] = std::from_chars(asked->data(), asked->data() + asked->size(), limit);
        if (ec != std::errc{} || end != asked->data() + asked->size() || limit < 1 ||
            limit > context.options.maxBoardLimit) {
            throw ApiError(400, "invalid_query",
                           "limit lies in 1.." + std::to_string(context.options.maxBoardLimit));
        }
    }
    const std::string board = BoardName(kind, week);
    auto redis = context.redis.Acquire();
    const auto reply =
        redis->Eval(Scripts::BoardRead(), {Keys::Board(board), Keys::BoardNames(board)},
                    {call.playerId, std::to_string(limit)});
    const auto& r = ExpectArray(reply, 5).elements;
    const auto& top = r[0].elements;
    const auto& names = r[1].elements;
    nlohmann::json entries = nlohmann::json::array();
    // The list alternates player and score, so i = 4 is the third player: n = 2, rank 3, name
    // names[2] and score top[5].
    for (std::size_t i = 0; i + 1 < top.size(); i += 2) {
        const std::size_t n = i / 2;
        // Rank is the position in the list, so equal scores still get different ranks. The
        // player's id is only compared, not sent, so other players' ids stay out of the answer.
        entries.push_back({{"rank", n + 1},
                           {"name", n < names.size() ? names[n].str : std::string()},
                           {"score", ParseScore(top[i + 1])},
                           {"isCurrentUser", top[i].str == call.playerId}});
    }
    nlohmann::json me = nullptr;
    // The script returns nil for the rank when the caller has no score on this board, and "me"
    // then stays null.
    if (!r[2].IsNil()) {
        me = {{"rank", r[2].integer + 1}, {"score", ParseScore(r[3])}, {"name", r[4].str}};
    }
    return JsonResponse(200, {{"board", board}, {"week", week}, {"entries", entries}, {"me", me}});
}

}  // namespace Bastion::Server::Handlers
