// embedded_leaderboard_service.h -- the leaderboard service kept on the device: one SQLite
// database of weekly boards, one entry per board, week and player. Past weeks stay readable.
// Installations pointed at one database file share the boards (that is how tests seat several
// players side by side).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "services/leaderboard/leaderboard_service.h"

struct sqlite3;

namespace Ombrel::Model::Leaderboard {

struct EmbeddedLeaderboardSettings {
    std::filesystem::path databasePath;
    std::string playerId = "local";
    // How long a call waits for another installation's write before it fails.
    int busyTimeoutMs = 250;
};

// One week the player holds an entry on a board.
struct OwnEntry {
    std::string week;
    std::string name;
    std::int32_t score = 0;
    int rank = 0;
};

class EmbeddedLeaderboardService final : public ILeaderboardService {
public:
    explicit EmbeddedLeaderboardService(EmbeddedLeaderboardSettings settings);
    ~EmbeddedLeaderboardService() override;
    EmbeddedLeaderboardService(const EmbeddedLeaderboardService&) = delete;
    EmbeddedLeaderboardService& operator=(const EmbeddedLeaderboardService&) = delete;

    void SubmitScore(const BoardId& board, const std::string& name, std::int32_t score,
                     SubmitCompleted onCompleted) override;
    void FetchBoard(const BoardId& board, int limit, FetchCompleted onCompleted) override;
    [[nodiscard]] engine::Subscription SubscribeBoardChanged(BoardChanged handler) override;
    void Update(double realDeltaSeconds) override;

    // The player's entries on a board type, newest week first (read at once).
    std::vector<OwnEntry> OwnEntries(const std::string& type);

private:
    struct Database;
    SubmitResult Submit(const BoardId& board, const std::string& name, std::int32_t score);
    BoardPage Fetch(const BoardId& board, int limit);

    EmbeddedLeaderboardSettings _settings;
    std::unique_ptr<Database> _db;
    std::vector<std::function<void()>> _pending;
    engine::Event<const BoardId&> _changed;
};

}  // namespace Ombrel::Model::Leaderboard
