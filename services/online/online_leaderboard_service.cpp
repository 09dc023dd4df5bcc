/*
 * Sends scores and board requests through the shared session and turns the answers into results
 * for the caller. The HTTP callbacks only parse an answer and put a closure into `_ready`; Update
 * pumps the client and then runs those closures, so callers get their results from Update. A
 * success status with an unusable body is reported as Unavailable, so Ok means that the expected
 * data was there.
 */
#include "services/online/online_leaderboard_service.h"

#include "engine/json/json_reader.h"
#include "services/online/json_text.h"

namespace Corvane::Runtime::Online {

using namespace Ombrel::Model::Leaderboard;

namespace {

LeaderboardStatus StatusOf(const HttpResponse& response) {
    if (response.Ok())
        return LeaderboardStatus::Ok;
    // Refusals of this request as it is; anything else may pass on a later try.
    if (response.status == 400 || response.status == 404 || response.status == 422)
        return LeaderboardStatus::Refused;
    // Also covers status 0, where no answer arrived, and server errors such as 503.
    return LeaderboardStatus::Unavailable;
}

// Yields nothing unless rank, name and score are all present with the right types. `me` marks the
// entry as the current user's whatever the node says; otherwise a missing or non-boolean
// isCurrentUser counts as false.
std::optional<LeaderboardEntry> EntryOf(const engine::json::JsonNode& node, bool me) {
    const auto rank = node.Find("rank");
    const auto name = node.Find("name");
    const auto score = node.Find("score");
    if (!rank || !rank->IsInteger() || !name || !name->IsString() || !score || !score->IsInteger())
        return std::nullopt;
    LeaderboardEntry entry;
    entry.rank = static_cast<int>(rank->AsInt64());
    entry.name = name->AsString();
    entry.score = static_cast<std::int32_t>(score->AsInt64());
    const auto current = node.Find("isCurrentUser");
    entry.isCurrentUser = me || (current && current->IsBool() && current->AsBool());
    return entry;
}

}  // namespace

OnlineLeaderboardService::OnlineLeaderboardService(std::shared_ptr<OnlineSession> session)
    : _session(std::move(session)) {}

OnlineLeaderboardService::~OnlineLeaderboardService() = default;

void OnlineLeaderboardService::SubmitScore(const BoardId& board, const std::string& name,
                                           std::int32_t score, SubmitCompleted onCompleted) {
    HttpRequest request;
    request.method = "POST";
    request.url = "/v1/leaderboards/" + board.type + "/scores";
    request.body = "{\"name\":" + JsonQuote(name) + ",\"score\":" + std::to_string(score) +
                   ",\"week\":" + JsonQuote(board.week) + "}";
    _session->Send(std::move(request), [this, alive = std::weak_ptr<int>(_alive), board,
                                        onCompleted](HttpResponse response) {
        // The session may outlive this service, so the callback must not touch members once the
        // weak pointer has expired.
        if (alive.expired())
            return;
        SubmitResult result;
        result.status = StatusOf(response);
        if (result.status == LeaderboardStatus::Ok) {
            const auto parsed =
                engine::json::JsonDocument::TryParse(response.body, "submit answer");
            const auto improved = parsed ? parsed->Root().Find("improved") : std::nullopt;
            const auto stored = parsed ? parsed->Root().Find("score") : std::nullopt;
            const auto rank = parsed ? parsed->Root().Find("rank") : std::nullopt;
            // All three fields must be there with the right types; a partial answer fills in none
            // of them.
            if (improved && improved->IsBool() && stored && stored->IsInteger() && rank &&
                rank->IsInteger()) {
                result.improved = improved->AsBool();
                result.score = static_cast<std::int32_t>(stored->AsInt64());
                result.rank = static_cast<int>(rank->AsInt64());
            } else {
                // Replaces the Ok taken from the HTTP status, which also keeps the change event
                // below from firing.
                result.status = LeaderboardStatus::Unavailable;
                result.message = "the server's answer is not a submit result";
            }
        } else {
            result.message = response.Describe();
        }
        // The closure may use `this` without a check of its own, because Update of this same
        // service runs it.
        _ready.push_back([this, board, result, onCompleted] {
            if (onCompleted)
                onCompleted(result);
            // The change event follows the caller's own callback and fires only if the server
            // reports an improved score; a submit that left the stored score as it was changes no
            // board.
            if (result.status == LeaderboardStatus::Ok && result.improved)
                _changed.Invoke(board);
        });
    });
}

void OnlineLeaderboardService::FetchBoard(const BoardId& board, int limit,
                                          FetchCompleted onCompleted) {
    HttpRequest request;
    // The limit is forced into 1 to 100: 0 asks for one entry, 500 for a hundred.
    request.url = "/v1/leaderboards/" + board.type + "?week=" + board.week +
                  "&limit=" + std::to_string(std::clamp(limit, 1, 100));
    _session->Send(std::move(request), [this, alive = std::weak_ptr<int>(_alive), board,
                                        onCompleted](HttpResponse response) {
        if (alive.expired())
            return;
        BoardPage page;
        page.board = board;
        page.status = StatusOf(response);
        if (page.status == LeaderboardStatus::Ok) {
            const auto parsed = engine::json::JsonDocument::TryParse(response.body, "board answer");
            const auto entries = parsed ? parsed->Root().Find("entries") : std::nullopt;
            const auto me = parsed ? parsed->Root().Find("me") : std::nullopt;
            // Only a missing entries array fails the page. An empty array is a valid board without
            // scores.
            if (!entries || !entries->IsArray()) {
                page.status = LeaderboardStatus::Unavailable;
                page.message = "the server's answer is not a board";
            } else {
                // An entry that cannot be read is skipped and the others keep their order, so the
                // page may hold fewer entries than the server sent.
                for (const auto& node : entries->Array())
                    if (auto entry = EntryOf(node, false))
                        page.entries.push_back(*entry);
                // The player's own entry is optional; without a readable one `page.me` stays unset
                // and the page is still Ok.
                if (me && me->IsObject())
                    page.me = EntryOf(*me, true);
            }
        } else {
            page.message = response.Describe();
        }
        _ready.push_back([page, onCompleted] {
            if (onCompleted)
                onCompleted(page);
        });
    });
}

void OnlineLeaderboardService::Update(double) {
    // Pumped first, so answers that have arrived are parsed into `_ready` and delivered in this
    // same call.
    _session->Client().Pump();
    // The closures run from a local container. A callback may start another request or cause new
    // answers to be queued; those land in the emptied `_ready` and wait for the next Update
    // instead of disturbing the loop. The clear gives the moved-from container a known empty
    // state.
    auto ready = std::move(_ready);
    _ready.clear();
    for (auto& answer : ready)
        answer();
}

}  // namespace Corvane::Runtime::Online
