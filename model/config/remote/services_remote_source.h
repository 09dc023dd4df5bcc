// services_remote_source.h -- remote values read from the services' remote configuration.
//
// The application entry creates one over the services root's RemoteConfig and Log and keeps a
// ScopedRemoteSource installed for the whole run.
#pragma once

#include "model/config/remote/remote_source.h"
#include "services/log/log.h"
#include "services/remote/remote_config.h"

namespace Ombrel::Model {

class ServicesRemoteSource final : public IRemoteSource {
public:
    // Both must outlive this object (they belong to the services root).
    ServicesRemoteSource(const Corvane::Runtime::Remote::RemoteConfig& config,
                         const Corvane::Runtime::Log& log)
        : _config(config), _log(log) {}

    std::optional<std::int32_t> GetInt(const std::string& key) override {
        return _config.GetInt(key);
    }
    std::optional<float> GetFloat(const std::string& key) override { return _config.GetFloat(key); }
    std::optional<std::string> GetString(const std::string& key) override {
        return _config.GetString(key);
    }
    void Debug(const std::string& line) override { _log.Debug(line); }

private:
    const Corvane::Runtime::Remote::RemoteConfig& _config;
    const Corvane::Runtime::Log& _log;
};

}  // namespace Ombrel::Model
