// remote_config_service.h -- what RemoteConfig needs from a remote configuration
// service: one fetch per run, a key test and typed reads of what it holds.
// Implementations: the embedded file-backed service, and fakes in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Corvane::Runtime::Remote {

// Attribute records sent with a fetch; the game sends both empty.
struct UserAttributes {};
struct AppAttributes {};

enum class FetchStatus { Success, Failed };

struct FetchResponse {
    FetchStatus status = FetchStatus::Success;
    std::string message;  // why a fetch failed; empty on success
};

class IRemoteConfigService {
public:
    using FetchCompleted = std::function<void(const FetchResponse&)>;

    virtual ~IRemoteConfigService() = default;

    // Starts a fetch. `onCompleted` is called once, on the main thread, in a later
    // frame (never inside this call); the service drops it if it is destroyed first.
    virtual void FetchConfigs(const UserAttributes& user, const AppAttributes& app,
                              FetchCompleted onCompleted) = 0;

    // Main-thread pump, called every frame with real seconds: a service delivers its
    // fetch completion from here.
    virtual void Update(double /*realDeltaSeconds*/) {}

    // Whether the configuration currently held has the key.
    virtual bool HasKey(std::string_view key) const = 0;

    // Typed reads of a held key. A value of another type throws std::runtime_error
    // saying so; a missing key gives the fallback.
    virtual bool GetBool(std::string_view key, bool fallback) const = 0;
    virtual std::string GetString(std::string_view key, const std::string& fallback) const = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback) const = 0;
    virtual std::int64_t GetLong(std::string_view key, std::int64_t fallback) const = 0;
    virtual float GetFloat(std::string_view key, float fallback) const = 0;
};

}  // namespace Corvane::Runtime::Remote
