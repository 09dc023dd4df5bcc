// leaderboard_handler.cpp -- totals in the stored settings, boards from the service.
#include "screens/leaderboards/leaderboard_handler.h"

#include <ctime>
#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "framework/util/debug_log.h"

namespace Ombrel::Model::Leaderboard {
namespace {

// Keeps three running totals for the current week, stores them in the settings and trades them
// with a leaderboard service for ranked lists. An added amount first passes the week check, then
// changes the total, which is submitted whole and saved; an accepted submit triggers a fetch, and
// the fetched page replaces the cached board and raises the change event. InitializeBackend has to
// run before Update does anything, and Update then drives the service. The stored week key decides
// whether totals still count, and service answers check a shared life token before touching the
// handler.
LeaderboardPlayer PlayerOf(const LeaderboardEntry& entry) {
    return LeaderboardPlayer{entry.name, entry.score, entry.isCurrentUser, entry.rank};
}

}  // namespace

// The C library counts years from 1900 and months from 0, so 5 March 2024 arrives as 124, 2, 5 and
// leaves as 2024, 3, 5. localtime_r fills the caller's struct instead of a shared buffer.
CivilDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LeaderboardHandler::LeaderboardHandler(engine::Settings& settings,
                                       std::shared_ptr<ILeaderboardService> service,
                                       Util::ProfanityFilter filter, Today today)
    : _settings(settings),
      _service(std::move(service)),
      _filter(std::move(filter)),
      _today(today ? std::move(today) : Today(LocalToday)) {
    // Creates an empty board for each type, so the const getters can use at() before anything was
    // fetched without throwing.
    for (LeaderboardType type : kLeaderboardTypes)
        _boards[type];
}

// Must pair the same types as TotalOf, since the loops below read and write one through the other.
// The return after the switch covers a value outside the enumeration.
const char* LeaderboardHandler::KeyOf(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::MoneyEarned:
            return PREF_MONEY_EARNED;
        case LeaderboardType::EnemiesDestroyed:
            return PREF_ENEMIES_DESTROYED;
        case LeaderboardType::TargetsDestroyed:
            return PREF_TARGETS_DESTROYED;
    }
    return PREF_MONEY_EARNED;
}

int& LeaderboardHandler::TotalOf(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::MoneyEarned:
            return _moneyEarned;
        case LeaderboardType::EnemiesDestroyed:
            return _enemiesDestroyed;
        case LeaderboardType::TargetsDestroyed:
            return _targetsDestroyed;
    }
    return _moneyEarned;
}

int LeaderboardHandler::Total(LeaderboardType type) const {
    // The cast only lets the const getter reuse the lookup; the total is copied out and not
    // changed.
    return const_cast<LeaderboardHandler*>(this)->TotalOf(type);
}

std::string LeaderboardHandler::CurrentWeek() const {
    return WeekKey(_today());
}

// Totals gathered while the name was empty were counted and saved but not submitted, so they are
// sent as soon as a name exists.
void LeaderboardHandler::SetUserName(const std::string& name) {
    _userName = name;
    _settings.SetString(PREF_LEADERBOARD_NAME, name);
    _settings.Save();
    CheckAndUpdateScores();
}

// The week check comes first so that the amount counts towards the new week and is not wiped with
// the old totals.
void LeaderboardHandler::Add(LeaderboardType type, int amount) {
    StartWeekIfTurned();
    int& total = TotalOf(type);
    // The wider type keeps the addition from overflowing before the clamp: 2147483600 + 100 ends
    // at 2147483647, and 5 - 8 ends at 0.
    const long long sum = static_cast<long long>(total) + amount;
    total = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                  : static_cast<int>(sum < 0 ? 0 : sum);
    AddScore(type, _userName, total);
    _settings.SetInt(KeyOf(type), total);
    _settings.Save();
}

void LeaderboardHandler::AddMoneyEarned(int money) {
    Add(LeaderboardType::MoneyEarned, money);
}
void LeaderboardHandler::AddEnemiesDestroyed(int enemies) {
    Add(LeaderboardType::EnemiesDestroyed, enemies);
}
void LeaderboardHandler::AddTargetsDestroyed(int targets) {
    Add(LeaderboardType::TargetsDestroyed, targets);
}

void LeaderboardHandler::AddStageTotals(const StageTotals& totals) {
    AddMoneyEarned(totals.coins);
    Add(totals.enemiesBoard, totals.enemies);
}

void LeaderboardHandler::CheckAndUpdateScores() {
    if (_userName.empty())
        return;
    AddScore(LeaderboardType::EnemiesDestroyed, _userName, _enemiesDestroyed);
    AddScore(LeaderboardType::TargetsDestroyed, _userName, _targetsDestroyed);
    AddScore(LeaderboardType::MoneyEarned, _userName, _moneyEarned);
}

// A zero score or an empty name is turned away before the service is asked, and without a service
// nothing is sent. The score is a whole weekly total, not an increment.
void LeaderboardHandler::AddScore(LeaderboardType type, const std::string& name, int score) {
    if (score == 0 || name.empty()) {
        Util::DebugLog::Write("invalid score or name.");
        return;
    }
    Util::DebugLog::Write("Attempting to add score " + name + " " + std::to_string(score));
    Util::DebugLog::Write("Running Transaction...");
    if (!_service)
        return;
    // The totals belong to the week they were counted in, which may differ from the calendar's
    // until the reset has run. The current week serves only while no week has been set.
    const BoardId board{std::string(NameOf(type)),
                        _leaderboardWeek.empty() ? CurrentWeek() : _leaderboardWeek};
    // The callback holds a bare this pointer and may run after the handler is gone; the expired
    // token stops it before any member is used.
    std::weak_ptr<bool> alive = _alive;
    _service->SubmitScore(board, name, score, [this, alive, type](const SubmitResult& result) {
        if (alive.expired())
            return;
        if (result.status != LeaderboardStatus::Ok) {
            engine::Log::Warning("leaderboard submit refused or failed: " + result.message);
            return;
        }
        Refresh(type);
    });
}

const std::vector<LeaderboardPlayer>& LeaderboardHandler::GetLeaderboard(
    LeaderboardType type) const {
    return _boards.at(type).entries;
}

std::optional<LeaderboardPlayer> LeaderboardHandler::OwnPlace(LeaderboardType type) const {
    return _boards.at(type).me;
}

std::string LeaderboardHandler::GetLeaderboardName(LeaderboardType type) const {
    return std::string(NameOf(type)) + "-" + CurrentWeek();
}

// The settings must already hold their stored values when this runs. The name and totals are
// restored before the board subscription and the first fetches.
void LeaderboardHandler::InitializeBackend() {
    for (LeaderboardType type : {LeaderboardType::EnemiesDestroyed, LeaderboardType::MoneyEarned,
                                 LeaderboardType::TargetsDestroyed})
        _boards[type] = Board{};
    isBackendInitialized = true;
    _userName = _settings.GetString(PREF_LEADERBOARD_NAME);
    const std::string week = CurrentWeek();
    if (_settings.GetString(PREF_LEADERBOARD_WEEK) == week) {
        _leaderboardWeek = week;
        for (LeaderboardType type : kLeaderboardTypes)
            TotalOf(type) = _settings.GetInt(KeyOf(type), 0);
    } else {
        // An empty week cannot match the current key, so the call below is sure to zero the totals
        // and store the new week.
        _leaderboardWeek.clear();
        StartWeekIfTurned();
    }
    if (_service) {
        // Only a change to a known board of the handler's own week causes a fetch; news of other
        // weeks is ignored.
        _serviceChanged = _service->SubscribeBoardChanged([this](const BoardId& board) {
            for (LeaderboardType type : kLeaderboardTypes)
                if (board.type == NameOf(type) && board.week == _leaderboardWeek)
                    Refresh(type);
        });
    }
    for (LeaderboardType type : kLeaderboardTypes)
        Refresh(type);
}

// Does nothing within the same week, so it can be called before every addition. Otherwise the new
// key and the zeroed totals go out in a single save.
void LeaderboardHandler::StartWeekIfTurned() {
    const std::string week = CurrentWeek();
    if (week == _leaderboardWeek)
        return;
    _leaderboardWeek = week;
    _settings.SetString(PREF_LEADERBOARD_WEEK, week);
    for (LeaderboardType type : kLeaderboardTypes) {
        TotalOf(type) = 0;
        _settings.SetInt(KeyOf(type), 0);
    }
    _settings.Save();
}

// The requested board travels with the callback so its week can be compared on arrival. A failed
// answer leaves the cached entries in place.
void LeaderboardHandler::Refresh(LeaderboardType type) {
    if (!_service)
        return;
    std::weak_ptr<bool> alive = _alive;
    const BoardId board{std::string(NameOf(type)), CurrentWeek()};
    _service->FetchBoard(board, MaxScores, [this, alive, type, board](const BoardPage& page) {
        if (alive.expired() || page.status != LeaderboardStatus::Ok)
            return;
        if (board.week != CurrentWeek())
            return;  // the week turned while the answer was on its way
        Board fresh;
        for (const LeaderboardEntry& entry : page.entries)
            fresh.entries.push_back(PlayerOf(entry));
        if (page.me)
            fresh.me = PlayerOf(*page.me);
        _boards[type] = std::move(fresh);
        // Raised after the new board is stored, so a listener that calls GetLeaderboard or
        // OwnPlace already sees the fresh data.
        OnLeaderboardChanged.Invoke(type, _boards[type].entries);
    });
}

void LeaderboardHandler::Update(double realDeltaSeconds) {
    if (!isBackendInitialized)
        return;
    if (CurrentWeek() != _leaderboardWeek) {
        StartWeekIfTurned();
        // Emptied before the fetches so that last week's entries are not shown under the new week
        // while answers are pending.
        for (LeaderboardType type : kLeaderboardTypes)
            _boards[type] = Board{};
        for (LeaderboardType type : kLeaderboardTypes)
            Refresh(type);
    }
    if (_service)
        _service->Update(realDeltaSeconds);
}

}  // namespace Ombrel::Model::Leaderboard
