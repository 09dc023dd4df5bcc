// remote_config.h -- the game's remote configuration: fetched once per run, read by
// key. A read before the values are available, or of a key the configuration does
// not hold, gives no value and the caller falls back to its own default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/log/log.h"
#include "services/platform/startup_timeouts.h"
#include "services/remote/remote_config_service.h"
#include "services/remote/remote_config_subscriber.h"
#include "services/remote/remote_config_subscription.h"
#include "services/remote/remote_value.h"

namespace Corvane::Runtime::Remote {

struct RemoteConfigSettings {
    // A fetch still running after this many seconds of real time is given up: the
    // configuration reports as loaded with no values, so start-up never hangs on it.
    double fetchTimeoutSeconds = Platform::StartupTimeouts::kRemoteFetchSeconds;
};

class RemoteConfig {
public:
    // `log` must outlive this object (both belong to the services root).
    RemoteConfig(std::unique_ptr<IRemoteConfigService> service, const Log& log,
                 RemoteConfigSettings settings = {});
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Once per run. Ignoring the remote configuration makes it available at once
    // and fetches nothing; otherwise a fetch starts and completes in a later frame.
    // Later calls do nothing.
    void Init(bool ignoreRemoteConfig);

    // Available: `recipient` is called at once, inside this call. Otherwise it waits
    // on a stack (the last added is notified first) for as long as the returned
    // subscription lives.
    [[nodiscard]] RemoteConfigSubscription AddRecipient(IRemoteConfigSubscriber& recipient);

    // True once the fetch completed (failed fetches included), the configuration was
    // ignored, or loading was given up.
    bool IsRemoteAvailable() const { return _state != State::NotAvailable; }

    std::optional<bool> GetBool(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<std::int32_t> GetInt(std::string_view key) const;
    std::optional<std::int64_t> GetLong(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    // Read through the float read: float precision only.
    std::optional<double> GetDouble(std::string_view key) const;

    // Advances the fetch timeout by real (unscaled) seconds; called every frame.
    void Update(double realDeltaSeconds);
    // Gives up waiting: logs `reason` as an error, reports the configuration as loaded
    // and keeps every later read empty, so the game runs on its designer defaults. A
    // fetch completing afterwards is ignored. Does nothing once available.
    void ReportLoadedWithoutValues(std::string_view reason);

    // The built-in defaults, merged with the added ones by Init. Reads never consult
    // them; they document what the services would use.
    const RemoteValueTable& DefaultValues() const { return _defaultValues; }
    // Entries added here are merged into every configuration's defaults by its Init.
    static void AddDefaultValues(const RemoteValueTable& table);
    static void AddDefaultValue(std::string key, RemoteValue value);

private:
    enum class State { NotAvailable, Fetched, Ignored, GivenUp };

    template <class T, class ReadFn>
    std::optional<T> Read(std::string_view key, ReadFn read) const;
    void OnFetchCompleted(const FetchResponse& response);
    void MakeAvailable(State state);

    std::unique_ptr<IRemoteConfigService> _service;
    const Log& _log;
    RemoteConfigSettings _settings;
    RemoteValueTable _defaultValues;
    bool _initialised = false;
    bool _fetching = false;
    double _fetchSeconds = 0.0;
    State _state = State::NotAvailable;
    std::shared_ptr<detail::RecipientStack> _recipients;
    // Lets a completion callback find out that this object is gone.
    std::shared_ptr<RemoteConfig*> _self;
};

}  // namespace Corvane::Runtime::Remote
