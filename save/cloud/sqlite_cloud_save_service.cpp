// sqlite_cloud_save_service.cpp -- parameterised statements only; the work happens in the call
// (it is local and short) and the answer is posted for the next frame.
#include "save/cloud/sqlite_cloud_save_service.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/folders.h"

namespace Ombrel::Model::SaveFile {

namespace {

// Reads and writes a player's items in a local SQLite table and hands the outcome to a completion
// queue. LoadItems and SaveItems take the same path: ask for the player id, open the database on
// first use, run the statement, then post the result, so an early error reaches the callback too.
// They share the connection in _db, which stays open between calls and is changed by Open and
// Close alone. A load steps through its keys one by one, while a save puts its items in one
// transaction that commits or rolls back as a whole.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS cloud_items ("
    " player_id TEXT NOT NULL,"
    " item_key TEXT NOT NULL,"
    " value TEXT,"
    " PRIMARY KEY (player_id, item_key))";
constexpr const char* kSelect =
    "SELECT value FROM cloud_items WHERE player_id = ?1 AND item_key = ?2";
constexpr const char* kUpsert =
    "INSERT INTO cloud_items (player_id, item_key, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (player_id, item_key) DO UPDATE SET value = excluded.value";

// The low byte of a SQLite code is the primary code and the higher bits refine it, so the mask
// turns an extended busy code such as 517 (5 + 2 * 256) into SQLITE_BUSY. Codes without a case
// count as Unreachable. Call this before Close, since the message is read from the connection.
CloudError ErrorOf(sqlite3* db, int rc, const std::string& doing) {
    CloudError e;
    int primary = rc & 0xFF;
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            e.kind = CloudErrorKind::Locked;
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            e.kind = CloudErrorKind::Corrupt;
            break;
        default:
            e.kind = CloudErrorKind::Unreachable;
            break;
    }
    // An open that could not even allocate a handle leaves db null, and the text then comes from
    // the code alone.
    e.message = doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return e;
}

// Owns one prepared statement.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareResult() const { return _rc; }
    void Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the string need not live until
        // Step.
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(_stmt); }
    void Reset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    sqlite3_stmt* Get() { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_OK;
};

}  // namespace

std::filesystem::path DefaultCloudDatabasePath() {
    return engine::Folders::DataFolder() / "cloud" / "cloud-save.db";
}

SqliteCloudSaveService::SqliteCloudSaveService(SqliteCloudSettings settings,
                                               PlayerIdProvider playerId, CompletionQueue& queue)
    : _settings(std::move(settings)), _playerId(std::move(playerId)), _queue(queue) {
    if (_settings.databasePath.empty())
        _settings.databasePath = DefaultCloudDatabasePath();
}

SqliteCloudSaveService::~SqliteCloudSaveService() {
    Close();
}

void SqliteCloudSaveService::Close() {
    if (_db)
        sqlite3_close_v2(_db);
    _db = nullptr;
}

std::optional<CloudError> SqliteCloudSaveService::Open() {
    if (_db)
        return std::nullopt;
    std::error_code ec;
    if (_settings.databasePath.has_parent_path())
        std::filesystem::create_directories(_settings.databasePath.parent_path(), ec);
    int rc = sqlite3_open_v2(_settings.databasePath.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The handle can exist even after a failed open. It holds the message, so the error is
        // built first, and it still has to be closed.
        CloudError e =
            ErrorOf(_db, rc, "cannot open the cloud database " + _settings.databasePath.string());
        Close();
        return e;
    }
    // Set before the schema runs, so creating the table also waits while another installation
    // holds the lock.
    sqlite3_busy_timeout(_db, _settings.busyTimeoutMs);
    rc = sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        CloudError e = ErrorOf(_db, rc, "cannot prepare the cloud database");
        Close();
        return e;
    }
    return std::nullopt;
}

void SqliteCloudSaveService::LoadItems(const std::vector<std::string>& keys,
                                       std::function<void(CloudLoadResult)> done) {
    CloudLoadResult result;
    [&] {
        std::optional<std::string> player = _playerId ? _playerId() : std::nullopt;
        if (!player) {
            result.error = CloudError{CloudErrorKind::NotSignedIn, "no player is signed in"};
            return;
        }
        if (auto e = Open()) {
            result.error = e;
            return;
        }
        Statement select(_db, kSelect);
        if (select.PrepareResult() != SQLITE_OK) {
            result.error = ErrorOf(_db, select.PrepareResult(), "cannot read the cloud");
            Close();
            return;
        }
        for (const std::string& key : keys) {
            select.Bind(1, *player);
            select.Bind(2, key);
            int rc = select.Step();
            if (rc == SQLITE_ROW) {
                // A row holding SQL NULL gives an entry without a value, while a key without a row
                // gets no entry. The text is fetched before the byte count because fetching may
                // convert the value, and the count must match the converted text.
                const unsigned char* text = sqlite3_column_text(select.Get(), 0);
                int bytes = sqlite3_column_bytes(select.Get(), 0);
                result.items[key] =
                    text
                        ? std::optional<std::string>(std::string(
                              reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)))
                        : std::nullopt;
            } else if (rc != SQLITE_DONE) {
                // One failed key voids the whole answer, so the caller does not get part of the
                // items together with an error.
                result.error = ErrorOf(_db, rc, "cannot read the cloud");
                result.items.clear();
                select.Reset();
                return;
            }
            select.Reset();
        }
    }();
    _queue.Post([done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
    });
}

void SqliteCloudSaveService::SaveItems(const std::map<std::string, std::string>& items,
                                       std::function<void(CloudSaveResult)> done) {
    CloudSaveResult result;
    [&] {
        std::optional<std::string> player = _playerId ? _playerId() : std::nullopt;
        if (!player) {
            result.error = CloudError{CloudErrorKind::NotSignedIn, "no player is signed in"};
            return;
        }
        if (auto e = Open()) {
            result.error = e;
            return;
        }
        // Takes the write lock before the first upsert, so the wait for another writer falls here
        // and not midway through the items.
        int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            result.error = ErrorOf(_db, rc, "cannot write the cloud");
            return;
        }
        {
            // The inner block finalizes the statement before COMMIT or ROLLBACK runs.
            Statement upsert(_db, kUpsert);
            rc = upsert.PrepareResult();
            for (auto it = items.begin(); rc == SQLITE_OK && it != items.end(); ++it) {
                upsert.Bind(1, *player);
                upsert.Bind(2, it->first);
                upsert.Bind(3, it->second);
                rc = upsert.Step();
                // A finished upsert answers SQLITE_DONE; mapping it to SQLITE_OK keeps the loop
                // going, and any other code ends it.
                rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
                upsert.Reset();
            }
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            result.error = ErrorOf(_db, rc, "cannot write the cloud");
            // A failed COMMIT can leave the transaction open, and the next BEGIN on this
            // connection would then fail. If SQLite has already rolled back, this has no effect
            // and its result is ignored.
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }();
    _queue.Post([done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
    });
}

}  // namespace Ombrel::Model::SaveFile
