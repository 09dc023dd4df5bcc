// online_remote_config_service.h -- the remote configuration from the game's server. The last
// document and its ETag are kept in the data folder, so an unchanged document costs a 304 and
// no body. A failed fetch reports a failure; the caller's recovery (designer defaults) applies.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "services/online/online_session.h"
#include "services/remote/file_remote_config_service.h"

namespace Corvane::Runtime::Online {

class OnlineRemoteConfigService : public Remote::IRemoteConfigService {
public:
    static constexpr const char* kCacheFileName = "remote_config_cache.json";
    static constexpr const char* kEtagFileName = "remote_config.etag";

    OnlineRemoteConfigService(std::shared_ptr<OnlineSession> session, std::string environment);

    void FetchConfigs(const Remote::UserAttributes& user, const Remote::AppAttributes& app,
                      FetchCompleted onCompleted) override;
    void Update(double realDeltaSeconds) override;

    bool HasKey(std::string_view key) const override { return _held.HasKey(key); }
    bool GetBool(std::string_view key, bool fallback) const override {
        return _held.GetBool(key, fallback);
    }
    std::string GetString(std::string_view key, const std::string& fallback) const override {
        return _held.GetString(key, fallback);
    }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        return _held.GetInt(key, fallback);
    }
    std::int64_t GetLong(std::string_view key, std::int64_t fallback) const override {
        return _held.GetLong(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override {
        return _held.GetFloat(key, fallback);
    }

private:
    std::filesystem::path Folder() const;
    bool Store(const std::string& document, const std::string& etag, std::string& error) const;

    std::shared_ptr<OnlineSession> _session;
    std::string _environment;
    // Reads the kept document: the same typed reads as the embedded service.
    Remote::FileRemoteConfigService _held;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Corvane::Runtime::Online
