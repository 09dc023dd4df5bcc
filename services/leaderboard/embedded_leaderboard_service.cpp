// embedded_leaderboard_service.cpp -- weekly boards in SQLite; every statement is prepared with
// bound values.
#include "services/leaderboard/embedded_leaderboard_service.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "services/leaderboard/user_name_rule.h"

namespace Ombrel::Model::Leaderboard {
namespace {

// Keeps one best score per player, board and week in SQLite and works out ranks by query when
// asked, so no rank is stored. Submit, Fetch and OwnEntries do their work at once through
// Statement and Database. SubmitScore and FetchBoard also run the query at once but put the
// callback into _pending, and Update delivers it later. A caller who uses these two must therefore
// keep calling Update. Ties go to whoever reached the score first, and Place and Fetch must apply
// the same ordering for their ranks to agree.
constexpr std::array<const char*, 3> kBoardTypes = {"MoneyEarned", "EnemiesDestroyed",
                                                    "TargetsDestroyed"};
// Upper bound on the rows of one fetched page, whatever limit the caller asks for.
constexpr int kMaxLimit = 100;

// Owns one prepared statement and turns SQLite error codes into exceptions. Parameters count from
// 1 and columns from 0, as in SQLite itself. Bind returns the statement so that calls can be
// chained.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    // Statements here are locals, so they are finalised before the connection closes;
    // sqlite3_close refuses to close while one is still open.
    ~Statement() { sqlite3_finalize(_stmt); }
    // A copy would finalise the same handle a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound string need not live until
        // Step.
        Check(sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(_stmt, index, value));
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw std::runtime_error(sqlite3_errmsg(_db));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    std::string Text(int column) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its length. A NULL column reads as an empty string.
        const auto* text = sqlite3_column_text(_stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column)))
                    : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

bool KnownType(const std::string& type) {
    for (const char* known : kBoardTypes) {
        if (type == known)
            return true;
    }
    return false;
}

}  // namespace

// Owns the connection. The handle stays null until the service's constructor opens it, and closing
// a null handle does nothing.
struct EmbeddedLeaderboardService::Database {
    sqlite3* handle = nullptr;
    ~Database() { sqlite3_close(handle); }

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before being freed and then thrown.
            std::string message = error ? error : "sqlite error";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    // The player's place on a board, or nothing without an entry.
    std::optional<LeaderboardEntry> Place(const BoardId& board, const std::string& player) {
        Statement own(handle,
                      "SELECT name, score, reached FROM scores "
                      "WHERE board = ?1 AND week = ?2 AND player = ?3");
        own.Bind(1, board.type).Bind(2, board.week).Bind(3, player);
        if (!own.Step())
            return std::nullopt;
        LeaderboardEntry entry;
        entry.name = own.Text(0);
        entry.score = static_cast<std::int32_t>(own.Int(1));
        entry.isCurrentUser = true;
        const std::int64_t reached = own.Int(2);
        // Counts the entries that rank ahead: a higher score, or an equal one reached earlier,
        // with the player id as the last resort. With C at 80, A at 50 reached 3 and B at 50
        // reached 5, two are ahead of B, so B's rank is 3.
        Statement ahead(handle,
                        "SELECT COUNT(*) FROM scores WHERE board = ?1 AND week = ?2 AND "
                        "(score > ?3 OR (score = ?3 AND (reached < ?4 OR "
                        "(reached = ?4 AND player < ?5))))");
        ahead.Bind(1, board.type).Bind(2, board.week).Bind(3, std::int64_t{entry.score});
        ahead.Bind(4, reached).Bind(5, player);
        ahead.Step();
        entry.rank = static_cast<int>(ahead.Int(0)) + 1;
        return entry;
    }
};

EmbeddedLeaderboardService::EmbeddedLeaderboardService(EmbeddedLeaderboardSettings settings)
    : _settings(std::move(settings)), _db(std::make_unique<Database>()) {
    // A failure to create the folder is not reported here; opening the file then fails and gives
    // the error.
    std::error_code ignored;
    if (_settings.databasePath.has_parent_path())
        std::filesystem::create_directories(_settings.databasePath.parent_path(), ignored);
    if (sqlite3_open_v2(_settings.databasePath.c_str(), &_db->handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the reason is read from
        // it. The text is copied into a string before the throw, which destroys _db and closes
        // that handle.
        const std::string message = _db->handle ? sqlite3_errmsg(_db->handle) : "out of memory";
        throw std::runtime_error("cannot open the leaderboard database " +
                                 _settings.databasePath.string() + ": " + message);
    }
    // Set before the first statement, so that creating the table also waits for a lock held by
    // another connection.
    sqlite3_busy_timeout(_db->handle, _settings.busyTimeoutMs);
    _db->Exec(
        "CREATE TABLE IF NOT EXISTS scores ("
        " board TEXT NOT NULL, week TEXT NOT NULL, player TEXT NOT NULL,"
        " name TEXT NOT NULL, score INTEGER NOT NULL,"
        " reached INTEGER NOT NULL,"  // order of reaching the score: earlier ranks first on ties
        " PRIMARY KEY (board, week, player));"
        "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (board, week, score DESC, reached);");
}

// Defined here because destroying the unique_ptr needs the complete Database type.
EmbeddedLeaderboardService::~EmbeddedLeaderboardService() = default;

// Checks the input, then reads the old entry, writes and reads the new place in one transaction. A
// refused submission does not touch the database.
SubmitResult EmbeddedLeaderboardService::Submit(const BoardId& board, const std::string& name,
                                                std::int32_t score) {
    SubmitResult result;
    if (!KnownType(board.type) || board.week.empty()) {
        result.status = LeaderboardStatus::Refused;
        result.message = "no board " + board.type + "-" + board.week;
        return result;
    }
    if (score < 1) {
        result.status = LeaderboardStatus::Refused;
        result.message = "a score must be 1 or more";
        return result;
    }
    if (!IsValidUserName(name)) {
        result.status = LeaderboardStatus::Refused;
        result.message = "the name does not follow the user-name rule";
        return result;
    }
    // Takes the write lock before the first read, so no other connection can change the scores
    // between reading the old entry and writing the new one.
    _db->Exec("BEGIN IMMEDIATE");
    try {
        std::optional<LeaderboardEntry> before = _db->Place(board, _settings.playerId);
        // An equal score does not count as improved, so repeating a score keeps the earlier place
        // among ties.
        result.improved = !before || score > before->score;
        if (!before) {
            // The order number is one above the highest in the whole table, across boards and
            // weeks. MAX gives NULL on an empty table, and COALESCE turns that into 0, so the
            // first row gets 1.
            Statement insert(_db->handle,
                             "INSERT INTO scores (board, week, player, name, score, reached) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, "
                             "(SELECT COALESCE(MAX(reached), 0) + 1 FROM scores))");
            insert.Bind(1, board.type).Bind(2, board.week).Bind(3, _settings.playerId);
            insert.Bind(4, name).Bind(5, std::int64_t{score});
            insert.Step();
        } else if (result.improved) {
            // A better score gets a new order number and so ranks behind players who already had
            // that score. No COALESCE is needed, since the player's own row exists.
            Statement raise(_db->handle,
                            "UPDATE scores SET name = ?4, score = ?5, "
                            "reached = (SELECT MAX(reached) + 1 FROM scores) "
                            "WHERE board = ?1 AND week = ?2 AND player = ?3");
            raise.Bind(1, board.type).Bind(2, board.week).Bind(3, _settings.playerId);
            raise.Bind(4, name).Bind(5, std::int64_t{score});
            raise.Step();
        } else {
            // Takes over the new name but leaves score and order number alone.
            Statement rename(_db->handle,
                             "UPDATE scores SET name = ?4 "
                             "WHERE board = ?1 AND week = ?2 AND player = ?3");
            rename.Bind(1, board.type).Bind(2, board.week).Bind(3, _settings.playerId);
            rename.Bind(4, name);
            rename.Step();
        }
        const std::optional<LeaderboardEntry> after = _db->Place(board, _settings.playerId);
        _db->Exec("COMMIT");
        // Reports the stored best, not the submitted value: sending 40 after 70 gives 70 and its
        // rank.
        result.score = after ? after->score : score;
        result.rank = after ? after->rank : 0;
    } catch (const std::exception& error) {
        // Called directly and not through Exec, so that a failing rollback does not throw out of
        // the handler.
        sqlite3_exec(_db->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        // Clears what was filled in before the failure, such as improved, so that an undone write
        // does not look like a success.
        result = SubmitResult{};
        result.status = LeaderboardStatus::Unavailable;
        result.message = error.what();
    }
    return result;
}

BoardPage EmbeddedLeaderboardService::Fetch(const BoardId& board, int limit) {
    BoardPage page;
    page.board = board;
    try {
        // The ordering mirrors the comparison in Place, so a row's position in the page equals the
        // rank Place computes.
        Statement top(_db->handle,
                      "SELECT player, name, score FROM scores WHERE board = ?1 AND week = ?2 "
                      "ORDER BY score DESC, reached ASC, player ASC LIMIT ?3");
        top.Bind(1, board.type).Bind(2, board.week);
        // A limit of 0 or less becomes 1, and 500 becomes 100.
        top.Bind(3, std::int64_t{std::clamp(limit, 1, kMaxLimit)});
        while (top.Step()) {
            LeaderboardEntry entry;
            entry.rank = static_cast<int>(page.entries.size()) + 1;
            entry.isCurrentUser = top.Text(0) == _settings.playerId;
            entry.name = top.Text(1);
            entry.score = static_cast<std::int32_t>(top.Int(2));
            page.entries.push_back(std::move(entry));
        }
        // Looked up separately, so the player's own place is there even when it lies below the
        // last fetched row.
        page.me = _db->Place(board, _settings.playerId);
    } catch (const std::exception& error) {
        page.status = LeaderboardStatus::Unavailable;
        page.message = error.what();
        // Rows read before the error are dropped, so a failed page does not pass for a short
        // board.
        page.entries.clear();
        page.me.reset();
    }
    return page;
}

std::vector<OwnEntry> EmbeddedLeaderboardService::OwnEntries(const std::string& type) {
    std::vector<OwnEntry> entries;
    // Weeks are stored as text; the cast sorts them as numbers, newest first, so "10" comes before
    // "9". Each week's rank is then worked out by Place.
    Statement weeks(_db->handle,
                    "SELECT week FROM scores WHERE board = ?1 AND player = ?2 "
                    "ORDER BY CAST(week AS INTEGER) DESC");
    weeks.Bind(1, type).Bind(2, _settings.playerId);
    while (weeks.Step()) {
        const BoardId board{type, weeks.Text(0)};
        if (auto place = _db->Place(board, _settings.playerId))
            entries.push_back(OwnEntry{board.week, place->name, place->score, place->rank});
    }
    return entries;
}

void EmbeddedLeaderboardService::SubmitScore(const BoardId& board, const std::string& name,
                                             std::int32_t score, SubmitCompleted onCompleted) {
    // The score is stored before this returns; what waits for Update is the report. The caller's
    // completion runs first, then the board-changed handlers, and those only when the status is
    // Ok.
    SubmitResult result = Submit(board, name, score);
    const bool changed = result.status == LeaderboardStatus::Ok;
    _pending.push_back(
        [this, board, changed, result = std::move(result), done = std::move(onCompleted)] {
            if (done)
                done(result);
            if (changed)
                _changed.Invoke(board);
        });
}

void EmbeddedLeaderboardService::FetchBoard(const BoardId& board, int limit,
                                            FetchCompleted onCompleted) {
    // Fetch runs while the lambda is being built, so the page shows the board at the time of this
    // call, not at the time of Update.
    _pending.push_back([page = Fetch(board, limit), done = std::move(onCompleted)] {
        if (done)
            done(page);
    });
}

engine::Subscription EmbeddedLeaderboardService::SubscribeBoardChanged(BoardChanged handler) {
    return _changed.Subscribe(std::move(handler));
}

void EmbeddedLeaderboardService::Update(double /*realDeltaSeconds*/) {
    std::vector<std::function<void()>> now;
    // Swapping the queue out first lets a completion submit or fetch again without disturbing this
    // loop; what it adds runs at the next Update.
    now.swap(_pending);
    for (auto& completion : now)
        completion();
}

}  // namespace Ombrel::Model::Leaderboard
