// file_remote_config_service.h -- the embedded remote configuration service: a fetch
// reads a JSON object of typed values ({"StartingCoins": 150, "RATING_ENABLED": true,
// "LNDAYS": "[1, 2]"}) from a file, by default remote_config.json in the data folder,
// and completes a little later on the main thread. A missing file is an empty
// configuration; a malformed one is reported by the fetch and treated as empty.
#pragma once

#include <filesystem>

#include "services/remote/remote_config_service.h"
#include "services/remote/remote_value.h"

namespace Corvane::Runtime::Remote {

struct FileRemoteConfigSettings {
    static constexpr const char* kFileName = "remote_config.json";

    std::filesystem::path source;  // the document a fetch reads
    // Real seconds between the fetch and its completion, like a network round trip.
    double responseDelaySeconds = 0.25;
};

class FileRemoteConfigService : public IRemoteConfigService {
public:
    explicit FileRemoteConfigService(FileRemoteConfigSettings settings)
        : _settings(std::move(settings)) {}

    void FetchConfigs(const UserAttributes& user, const AppAttributes& app,
                      FetchCompleted onCompleted) override;
    void Update(double realDeltaSeconds) override;

    bool HasKey(std::string_view key) const override;
    bool GetBool(std::string_view key, bool fallback) const override;
    std::string GetString(std::string_view key, const std::string& fallback) const override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
    std::int64_t GetLong(std::string_view key, std::int64_t fallback) const override;
    float GetFloat(std::string_view key, float fallback) const override;

    // Parses a document; entries of other types (objects, arrays, null) are left out
    // and named in `skipped`. False with `error` when it is not a JSON object.
    static bool Parse(std::string_view text, RemoteValueTable& out, std::string& error,
                      std::string& skipped);

private:
    FetchResponse Load();
    const RemoteValue* Find(std::string_view key) const;

    FileRemoteConfigSettings _settings;
    RemoteValueTable _held;
    FetchCompleted _pending;
    double _remainingSeconds = 0.0;
};

}  // namespace Corvane::Runtime::Remote
