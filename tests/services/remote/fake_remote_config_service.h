// A remote configuration service whose fetch completes when the test says so.
#pragma once

#include <stdexcept>
#include <string>
#include <variant>

#include "services/remote/remote_config_service.h"
#include "services/remote/remote_value.h"

namespace Corvane::Runtime::Remote::testing {

// Holds back the callback given to FetchConfigs until the test calls CompleteFetch, so the test
// decides when a fetch ends and with which status. A successful completion copies fetched into
// held before the callback runs; any other status leaves held as it was. Reads look only at held,
// so values placed in fetched stay out of reach until then.
class FakeRemoteConfigService : public IRemoteConfigService {
public:
    // What the service holds now; what a fetch delivers on completion.
    RemoteValueTable held;
    RemoteValueTable fetched;
    int fetchCount = 0;
    // Makes HasKey throw; the typed getters do not look at it.
    bool failReads = false;

    void FetchConfigs(const UserAttributes&, const AppAttributes&,
                      FetchCompleted onCompleted) override {
        ++fetchCount;
        _pending = std::move(onCompleted);
    }

    bool HasPendingFetch() const { return static_cast<bool>(_pending); }

    // Call it only with a fetch pending, because the stored callback is invoked without a check.
    void CompleteFetch(FetchStatus status = FetchStatus::Success) {
        if (status == FetchStatus::Success) {
            held = fetched;
        }
        // Emptied before the call, so a fetch started from inside the callback is stored and not
        // wiped afterwards.
        auto callback = std::move(_pending);
        _pending = nullptr;
        callback(FetchResponse{status, status == FetchStatus::Success ? "" : "unreachable"});
    }

    bool HasKey(std::string_view key) const override {
        if (failReads) {
            throw std::runtime_error("service down");
        }
        return held.find(key) != held.end();
    }
    bool GetBool(std::string_view key, bool fallback) const override {
        return Get<bool>(key, fallback);
    }
    std::string GetString(std::string_view key, const std::string& fallback) const override {
        return Get<std::string>(key, fallback);
    }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        return static_cast<std::int32_t>(Get<std::int64_t>(key, fallback));
    }
    std::int64_t GetLong(std::string_view key, std::int64_t fallback) const override {
        return Get<std::int64_t>(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override {
        return static_cast<float>(Get<double>(key, fallback));
    }

private:
    // T must be the stored type exactly: an absent key gives the fallback, but GetFloat on an
    // int64_t entry throws because it asks for a double.
    template <class T, class F>
    T Get(std::string_view key, F fallback) const {
        const auto it = held.find(key);
        if (it == held.end()) {
            return static_cast<T>(fallback);
        }
        if (const T* value = std::get_if<T>(&it->second)) {
            return *value;
        }
        throw std::runtime_error("wrong type");
    }

    FetchCompleted _pending;
};

}  // namespace Corvane::Runtime::Remote::testing
