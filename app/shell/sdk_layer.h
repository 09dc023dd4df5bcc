// sdk_layer.h -- our side of the attribution and social SDKs. On a desktop there is
// no SDK to talk to, so each call is recorded in the log with its settings.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Ombrel::Controllers {

// Settings of both SDKs; data of the build, read from the entry's settings.
struct SdkSettings {
    // 12 lower-case letters or digits.
    std::string attributionAppToken;
    // 15 decimal digits.
    std::string socialApplicationId;
};

// Empty when valid, else the reason (naming the setting and its expected form).
std::string ValidateAttributionAppToken(std::string_view token);
std::string ValidateSocialApplicationId(std::string_view id);

class AttributionSdk {
public:
    static constexpr std::string_view ENVIRONMENT_PRODUCTION = "production";
    struct Config {
        std::string appToken;
        std::string environment{ENVIRONMENT_PRODUCTION};
        bool allowAdvertisingIdReading = true;
        bool launchDeferredDeepLinks = true;
    };
    // Records the configuration and the start.
    void Start(const Config& config);
    bool Started() const { return _started; }

private:
    bool _started = false;
};

class SocialSdk {
public:
    explicit SocialSdk(std::string applicationId) : _applicationId(std::move(applicationId)) {}
    bool IsInitialized() const { return _initialized; }
    // Initialises and then calls `onInitialized` (at once: nothing to wait for here).
    void Init(const std::function<void()>& onInitialized);
    void ActivateApp();
    int Activations() const { return _activations; }

private:
    std::string _applicationId;
    bool _initialized = false;
    int _activations = 0;
};

}  // namespace Ombrel::Controllers
