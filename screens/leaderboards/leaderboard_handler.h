// leaderboard_handler.h -- the player's weekly totals, the user name and the board lists, kept
// in the stored settings and fed to a leaderboard service. Shared as long-lived machine data.
//
// The totals and the name are read back at start (InitializeBackend), and a week that turned
// while the game ran resets the totals before the next one is added.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/settings/settings.h"
#include "model/leaderboard/leaderboard_player.h"
#include "model/leaderboard/leaderboard_type.h"
#include "model/leaderboard/profanity_filter.h"
#include "model/leaderboard/stage_totals.h"
#include "services/leaderboard/leaderboard_service.h"
#include "services/leaderboard/week_key.h"

namespace Ombrel::Model::Leaderboard {

class LeaderboardHandler {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Model.Leaderboard.LeaderboardHandler";

    static constexpr const char* PREF_LEADERBOARD_NAME = "LeaderboardUserName";
    static constexpr const char* PREF_LEADERBOARD_WEEK = "LeaderboardWeek";
    static constexpr const char* PREF_ENEMIES_DESTROYED = "LeaderboardEnemiesDestroyed";
    static constexpr const char* PREF_MONEY_EARNED = "LeaderboardMoneyEarned";
    static constexpr const char* PREF_TARGETS_DESTROYED = "LeaderboardTargetsDestroyed";

    using Today = std::function<CivilDate()>;

    // `settings` must outlive the handler. `today` is the local date (the system's if empty).
    LeaderboardHandler(engine::Settings& settings, std::shared_ptr<ILeaderboardService> service,
                       Util::ProfanityFilter filter, Today today = {});

    int MaxScores = 10;
    bool isBackendInitialized = false;
    // Raised when a board's entries were fetched anew.
    engine::Event<LeaderboardType, const std::vector<LeaderboardPlayer>&> OnLeaderboardChanged;

    const std::string& UserName() const { return _userName; }
    void SetUserName(const std::string& name);

    void AddMoneyEarned(int money);
    void AddEnemiesDestroyed(int enemies);
    void AddTargetsDestroyed(int targets);
    // Coins first, then the enemies on their board.
    void AddStageTotals(const StageTotals& totals);
    void CheckAndUpdateScores();
    void AddScore(LeaderboardType type, const std::string& name, int score);

    const std::vector<LeaderboardPlayer>& GetLeaderboard(LeaderboardType type) const;
    std::string GetLeaderboardName(LeaderboardType type) const;
    // The player's place on a board this week, inside or outside the listed entries.
    std::optional<LeaderboardPlayer> OwnPlace(LeaderboardType type) const;
    int Total(LeaderboardType type) const;
    std::string CurrentWeek() const;
    const Util::ProfanityFilter& Filter() const { return _filter; }

    // Reads the name and this week's totals back, and fetches the boards.
    void InitializeBackend();
    // Asks the service for a board's entries again.
    void Refresh(LeaderboardType type);
    // Once per frame: the service's answers, and the turn of the week.
    void Update(double realDeltaSeconds);

private:
    struct Board {
        std::vector<LeaderboardPlayer> entries;
        std::optional<LeaderboardPlayer> me;
    };
    void Add(LeaderboardType type, int amount);
    void StartWeekIfTurned();
    int& TotalOf(LeaderboardType type);
    static const char* KeyOf(LeaderboardType type);

    engine::Settings& _settings;
    std::shared_ptr<ILeaderboardService> _service;
    Util::ProfanityFilter _filter;
    Today _today;
    std::map<LeaderboardType, Board> _boards;
    std::string _userName;
    std::string _leaderboardWeek;
    int _enemiesDestroyed = 0;
    int _moneyEarned = 0;
    int _targetsDestroyed = 0;
    engine::Subscription _serviceChanged;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The local date of the system clock.
CivilDate LocalToday();

}  // namespace Ombrel::Model::Leaderboard
