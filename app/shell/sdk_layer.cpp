// sdk_layer.cpp -- the recorded SDK calls and the checks of their settings.
#include "app/shell/sdk_layer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace Ombrel::Controllers {
namespace {

// Checks the form of the two SDK settings and stands in for the SDKs by logging each call and
// keeping its state in flags and a counter. The validators are separate from the calls: Start and
// Init log the values they hold without checking them.
constexpr std::string_view kTag = "Sdk";
constexpr std::size_t kAppTokenLength = 12;
constexpr std::size_t kApplicationIdLength = 15;

const char* Bool(bool b) {
    return b ? "True" : "False";
}

}  // namespace

std::string ValidateAttributionAppToken(std::string_view token) {
    // The length is compared first, so an empty token is refused although all_of is true for an
    // empty range.
    const bool ok = token.size() == kAppTokenLength &&
                    std::all_of(token.begin(), token.end(), [](unsigned char c) {
                        // The unsigned char parameter matters: isdigit is undefined for negative
                        // values other than EOF.
                        return std::isdigit(c) || (c >= 'a' && c <= 'z');
                    });
    return ok ? std::string() : "attributionAppToken must be 12 lower-case letters or digits";
}

std::string ValidateSocialApplicationId(std::string_view id) {
    const bool ok =
        id.size() == kApplicationIdLength &&
        std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
    return ok ? std::string() : "socialApplicationId must be 15 decimal digits";
}

void AttributionSdk::Start(const Config& config) {
    engine::Log::Info("AttributionSdk.Configure environment=" + config.environment +
                          " appToken=" + config.appToken +
                          " allowAdvertisingIdReading=" + Bool(config.allowAdvertisingIdReading) +
                          " launchDeferredDeepLinks=" + Bool(config.launchDeferredDeepLinks),
                      kTag);
    engine::Log::Info("AttributionSdk.Start", kTag);
    _started = true;
}

void SocialSdk::Init(const std::function<void()>& onInitialized) {
    engine::Log::Info("SocialSdk.Init applicationId=" + _applicationId, kTag);
    // Set before the callback runs, so code inside it already sees IsInitialized() as true.
    _initialized = true;
    if (onInitialized)
        onInitialized();
}

void SocialSdk::ActivateApp() {
    engine::Log::Info("SocialSdk.ActivateApp", kTag);
    // Counts every call, whether or not Init ran before it.
    ++_activations;
}

}  // namespace Ombrel::Controllers
