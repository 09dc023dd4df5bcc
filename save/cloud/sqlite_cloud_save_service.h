// sqlite_cloud_save_service.h -- the embedded cloud: a SQLite database keyed by player id and
// item key. Two installations pointed at one database file share a cloud.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "save/cloud/cloud_save_service.h"
#include "save/cloud/completion_queue.h"

struct sqlite3;

namespace Ombrel::Model::SaveFile {

struct SqliteCloudSettings {
    // Empty: DefaultCloudDatabasePath().
    std::filesystem::path databasePath;
    // How long a call waits for another installation's write before failing as locked.
    int busyTimeoutMs = 250;
};

// "<data folder>/cloud/cloud-save.db": beside, not inside, the local save.
std::filesystem::path DefaultCloudDatabasePath();

class SqliteCloudSaveService final : public ICloudSaveService {
public:
    // The signed-in player's id, or nothing while nobody is signed in.
    using PlayerIdProvider = std::function<std::optional<std::string>()>;

    // `queue` delivers the answers and must outlive this service.
    SqliteCloudSaveService(SqliteCloudSettings settings, PlayerIdProvider playerId,
                           CompletionQueue& queue);
    ~SqliteCloudSaveService() override;
    SqliteCloudSaveService(const SqliteCloudSaveService&) = delete;
    SqliteCloudSaveService& operator=(const SqliteCloudSaveService&) = delete;

    void LoadItems(const std::vector<std::string>& keys,
                   std::function<void(CloudLoadResult)> done) override;
    void SaveItems(const std::map<std::string, std::string>& items,
                   std::function<void(CloudSaveResult)> done) override;

    const std::filesystem::path& DatabasePath() const { return _settings.databasePath; }

private:
    std::optional<CloudError> Open();
    void Close();

    SqliteCloudSettings _settings;
    PlayerIdProvider _playerId;
    CompletionQueue& _queue;
    sqlite3* _db = nullptr;
};

}  // namespace Ombrel::Model::SaveFile
