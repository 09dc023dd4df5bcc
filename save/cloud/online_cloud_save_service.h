// online_cloud_save_service.h -- the cloud save on the game's server. Each write names the
// version it replaces; when another device wrote in between, the later copy (by its save time)
// wins and the other is kept beside the local save as a backup, never dropped. Writes that
// cannot reach the server wait and go out once it answers again, without the player doing
// anything. Answers arrive through the completion queue.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/subscription.h"
#include "save/cloud/cloud_save_service.h"
#include "save/cloud/completion_queue.h"
#include "services/online/online_session.h"

namespace Ombrel::Model::SaveFile {

struct OnlineCloudSettings {
    // Where the losing copies of conflicts go: the newest as "<folder>/<key>.conflict.json",
    // the ones before it as "<key>.conflict.<UTC time it lost>.json".
    std::filesystem::path backupFolder;
    // Losing copies kept per key, the newest included; older ones are removed.
    int keptBackups = 5;
    // Seconds between attempts to send writes that are waiting.
    double retrySeconds = 5.0;
};

class OnlineCloudSaveService final : public ICloudSaveService {
public:
    static constexpr int kMaxConflictRounds = 3;

    // Answers are pumped with the session's updates, a frame after they arrive.
    OnlineCloudSaveService(OnlineCloudSettings settings,
                           std::shared_ptr<Corvane::Runtime::Online::OnlineSession> session);
    ~OnlineCloudSaveService() override;

    void LoadItems(const std::vector<std::string>& keys,
                   std::function<void(CloudLoadResult)> done) override;
    void SaveItems(const std::map<std::string, std::string>& items,
                   std::function<void(CloudSaveResult)> done) override;

    std::filesystem::path BackupPath(const std::string& key) const {
        return _settings.backupFolder / (key + ".conflict.json");
    }
    std::vector<std::filesystem::path> Backups(const std::string& key) const {
        return Backups(_settings.backupFolder, key);
    }
    // The key's losing copies in `folder`, newest first.
    static std::vector<std::filesystem::path> Backups(const std::filesystem::path& folder,
                                                      const std::string& key);
    // Writes waiting for the server.
    std::size_t Waiting() const { return _waiting.size(); }

private:
    struct Write;
    void Put(std::shared_ptr<Write> write);
    void OnConflict(std::shared_ptr<Write> write, const std::string& body);
    void Finish(const std::shared_ptr<Write>& write, std::optional<CloudError> error);
    void KeepBackup(const std::string& key, const std::string& value);
    void SendWaiting();
    std::string ItemsPath() const;

    OnlineCloudSettings _settings;
    std::shared_ptr<Corvane::Runtime::Online::OnlineSession> _session;
    CompletionQueue _queue;
    // The server's version of each item as last seen.
    std::map<std::string, std::int64_t> _versions;
    // The newest unsent value of each item.
    std::map<std::string, std::string> _waiting;
    std::map<std::string, std::vector<std::function<void(std::optional<CloudError>)>>>
        _pendingDones;
    std::map<std::string, bool> _inFlight;
    double _retryIn = 0.0;
    engine::Subscription _signedIn;
    engine::Subscription _ticks;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Ombrel::Model::SaveFile
