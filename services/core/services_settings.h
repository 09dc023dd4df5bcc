// services_settings.h -- settings of the services root and the backends it runs on.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"

#include "services/platform/game_services_platform.h"
#include "services/platform/online_switch.h"
#include "services/platform/startup_timeouts.h"
#include "services/purchases/embedded_purchase_service.h"
#include "services/purchases/purchase_service.h"
#include "services/purchases/receipt_verifier.h"
#include "services/remote/remote_config.h"
#include "services/remote/remote_config_service.h"

namespace Corvane::Runtime {

enum class AnalyticsSourceKind { Broker, Trace };

// Where the services' backends are: built into the game, or the game's server.
enum class ServicesBackendKind { Embedded, Online };

struct ServicesSettings {
    // The production environment of the game services; otherwise the one named "dev".
    bool production = false;
    // Where the services keep their files; empty: the application's data folder.
    std::filesystem::path dataFolder;
    // The remote configuration document; empty: remote_config.json in the data folder.
    std::filesystem::path remoteConfigSource;
    // How long the start-up waits for each call of the platform and the remote configuration.
    Platform::StartupTimeouts timeouts;
    // Reports no network connection whatever the device says.
    bool forceOffline = false;
    // Latency of the embedded platform's and remote configuration's answers.
    double platformResponseSeconds = 0.1;
    double remoteConfigResponseSeconds = 0.25;
    // The analytics sources, in order.
    std::vector<AnalyticsSourceKind> analyticsSources = {AnalyticsSourceKind::Broker,
                                                         AnalyticsSourceKind::Trace};
    // The embedded in-app purchase service (its data folder defaults to the one above), and
    // the failures it is asked to show.
    Purchases::EmbeddedPurchaseSettings purchases;
};

// Replaceable pieces; each one left empty is the embedded default built from the settings.
struct ServicesBackends {
    std::unique_ptr<Platform::IGameServicesPlatform> platform;
    std::unique_ptr<Platform::INetworkMonitor> network;
    std::unique_ptr<Remote::IRemoteConfigService> remoteConfigService;
    // A platform store and its receipt check in place of the embedded ones; a check alone
    // (the game's server) checks the embedded store's receipts.
    std::shared_ptr<Purchases::IPurchaseService> purchases;
    std::shared_ptr<Purchases::IReceiptVerifier> receiptVerifier;
    // The player's online switch of a networked backend; none on the embedded ones.
    std::shared_ptr<Platform::IOnlineSwitch> onlineSwitch;
    // Adds further source components (a networked exporter, a test recorder) on or below
    // the analytics object, after the configured ones and before the factory collects.
    std::function<void(engine::SceneObject& analytics)> attachAnalyticsSources;
};

// Start-up steps of services that attach to the root later (local notifications,
// adverts, rating prompt). Each runs at its place in the start-up order; one that
// throws ends the start-up there.
struct StartupHooks {
    std::function<void()> localNotification;
    std::function<void()> ads;
    std::function<void()> rating;
};

}  // namespace Corvane::Runtime
