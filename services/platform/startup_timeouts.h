// startup_timeouts.h -- how long the start-up waits for each call to an outside service, whatever
// backend answers it. A call still running then counts as failed, so the start-up takes the
// path it takes for a failure and the game reaches its first screen on designer defaults.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/format.h"

namespace Corvane::Runtime::Platform {

// The calls the services root waits for, named in its log lines.
enum class StartupCall {
    PlatformInitialisation,
    AnonymousSignIn,
    DataCollection,
    RemoteFetch,
    CloudLoad,
};

constexpr std::string_view StartupCallName(StartupCall call) {
    switch (call) {
        case StartupCall::PlatformInitialisation:
            return "platform initialisation";
        case StartupCall::AnonymousSignIn:
            return "anonymous sign-in";
        case StartupCall::DataCollection:
            return "start of data collection";
        case StartupCall::RemoteFetch:
            return "remote configuration fetch";
        case StartupCall::CloudLoad:
            return "cloud save load";
    }
    return "start-up call";
}

// The line that names a call which did not answer in time.
inline std::string StalledCallMessage(StartupCall call, double seconds) {
    return std::string(StartupCallName(call)) + " did not complete within " +
           engine::ToText(seconds) + " s";
}

// Seconds of real time; all positive. A stalled first sign-in is retried once with a fresh
// session, like a failed one, so sign-in may take twice its time-out.
struct StartupTimeouts {
    static constexpr double kPlatformInitialisationSeconds = 8.0;
    static constexpr double kAnonymousSignInSeconds = 8.0;
    static constexpr double kDataCollectionSeconds = 5.0;
    static constexpr double kRemoteFetchSeconds = 8.0;
    static constexpr double kCloudLoadSeconds = 8.0;

    double platformInitialisation = kPlatformInitialisationSeconds;
    double anonymousSignIn = kAnonymousSignInSeconds;
    double dataCollection = kDataCollectionSeconds;
    double remoteFetch = kRemoteFetchSeconds;
    double cloudLoad = kCloudLoadSeconds;

    double For(StartupCall call) const {
        switch (call) {
            case StartupCall::PlatformInitialisation:
                return platformInitialisation;
            case StartupCall::AnonymousSignIn:
                return anonymousSignIn;
            case StartupCall::DataCollection:
                return dataCollection;
            case StartupCall::CloudLoad:
                return cloudLoad;
            case StartupCall::RemoteFetch:
                break;
        }
        return remoteFetch;
    }
};

}  // namespace Corvane::Runtime::Platform
