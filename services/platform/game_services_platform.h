// game_services_platform.h -- what the services root needs from a game-services
// platform: initialisation in an environment, anonymous sign-in and the analytics
// events service. The embedded platform implements it today; a networked backend
// can replace it behind the same calls.
#pragma once

#include <string>
#include <string_view>

#include "services/platform/event_parameters.h"
#include "services/platform/service_task.h"

namespace Corvane::Runtime::Platform {

// The default environment when none is named.
inline constexpr std::string_view kProductionEnvironment = "production";
inline constexpr std::string_view kDevEnvironment = "dev";

struct InitializationOptions {
    std::string environmentName;  // empty: the default (production) environment
};

enum class PlatformState { Uninitialized, Initializing, Initialized };

class IAuthenticationService {
public:
    virtual ~IAuthenticationService() = default;
    // True once a sign-in of this run has succeeded.
    virtual bool IsSignedIn() const = 0;
    // Signs in the device's anonymous player, creating one on first use.
    virtual ServiceTask SignInAnonymouslyAsync() = 0;
    // Forgets the stored session, so the next sign-in starts a fresh one.
    virtual void ClearSessionToken() = 0;
    // The signed-in player's id; empty before sign-in.
    virtual std::string PlayerId() const = 0;
};

class IAnalyticsEventsService {
public:
    virtual ~IAnalyticsEventsService() = default;
    // Starts collecting events (consent is given by the game); events recorded before
    // are dropped.
    virtual ServiceTask StartDataCollection() = 0;
    virtual bool IsCollecting() const = 0;
    virtual void RecordEvent(std::string_view name, const EventParameters& parameters) = 0;
};

class IGameServicesPlatform {
public:
    virtual ~IGameServicesPlatform() = default;
    virtual ServiceTask InitializeAsync(const InitializationOptions& options) = 0;
    virtual PlatformState State() const = 0;
    virtual IAuthenticationService& Authentication() = 0;
    virtual IAnalyticsEventsService& AnalyticsEvents() = 0;
    // Main-thread pump: pending calls complete here.
    virtual void Update(double realDeltaSeconds) = 0;
};

// Whether the device reports a network connection.
class INetworkMonitor {
public:
    virtual ~INetworkMonitor() = default;
    virtual bool IsConnected() const = 0;
};

}  // namespace Corvane::Runtime::Platform
