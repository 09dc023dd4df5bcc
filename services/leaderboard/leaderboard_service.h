// leaderboard_service.h -- what the game needs from a weekly leaderboard service: submit the
// player's total for a board and week, read a board's top entries together with the player's
// own place wherever it stands, and hear when a board changed.
//
// Boards are named by type ("MoneyEarned", "EnemiesDestroyed", "TargetsDestroyed") and a week
// key (see week_key.h). A board keeps one entry per player: the highest score submitted that
// week, under the latest name submitted. Equal scores rank in a stable order (earlier first
// where the service knows it). Ranks start at 1.
//
// Answers arrive later, on the main thread, from Update() (never inside the call); a service
// drops the answers still pending when it is destroyed.
// Implementations: the embedded SQLite store (embedded_leaderboard_service.h) and the online
// client.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/subscription.h"

namespace Ombrel::Model::Leaderboard {

struct BoardId {
    std::string type;  // "MoneyEarned", ...
    std::string week;  // "20245", ...
    bool operator==(const BoardId&) const = default;
};

enum class LeaderboardStatus {
    Ok,
    Refused,      // the service understood and said no: bad name, bad score, week closed
    Unavailable,  // not reached, or it failed; worth trying again later
};

struct LeaderboardEntry {
    int rank = 0;
    std::string name;
    std::int32_t score = 0;
    bool isCurrentUser = false;
};

struct SubmitResult {
    LeaderboardStatus status = LeaderboardStatus::Ok;
    std::string message;     // why, when not Ok
    bool improved = false;   // the stored score rose
    std::int32_t score = 0;  // the stored score after the submit
    int rank = 0;            // the player's rank after the submit
};

struct BoardPage {
    LeaderboardStatus status = LeaderboardStatus::Ok;
    std::string message;
    BoardId board;
    std::vector<LeaderboardEntry> entries;  // best first, at most the limit asked
    // The current player's place, inside or outside `entries`; nothing without a score.
    std::optional<LeaderboardEntry> me;
};

class ILeaderboardService {
public:
    using SubmitCompleted = std::function<void(const SubmitResult&)>;
    using FetchCompleted = std::function<void(const BoardPage&)>;
    using BoardChanged = std::function<void(const BoardId&)>;

    virtual ~ILeaderboardService() = default;

    // Submits the current player's weekly total. `score` must be 1 or more and `name` a valid
    // user name (user_name_rule.h); otherwise the answer is Refused.
    virtual void SubmitScore(const BoardId& board, const std::string& name, std::int32_t score,
                             SubmitCompleted onCompleted) = 0;

    // The top `limit` entries (1 to 100) of a board, and the current player's place. A week
    // nobody played is an Ok page with no entries; past weeks stay readable while kept.
    virtual void FetchBoard(const BoardId& board, int limit, FetchCompleted onCompleted) = 0;

    // Called on the main thread, from Update(), after a board's entries may have changed
    // (at least after each of this player's submits that changed it).
    [[nodiscard]] virtual engine::Subscription SubscribeBoardChanged(BoardChanged handler) = 0;

    // Main-thread pump, called every frame with real seconds.
    virtual void Update(double realDeltaSeconds) = 0;
};

}  // namespace Ombrel::Model::Leaderboard
