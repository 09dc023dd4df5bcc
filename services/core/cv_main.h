// cv_main.h -- the services root: one component on a scene object that survives scene
// changes. It owns the services log, the remote configuration, the analytics pipeline
// and the game-services platform, starts them in a fixed order and reports the
// progress texts the splash screen shows. Every other module reaches it through Inst().
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "services/analytics/analytics_factory.h"
#include "services/core/percentage_callback.h"
#include "services/core/services_settings.h"
#include "services/log/log.h"
#include "services/platform/game_services_platform.h"
#include "services/remote/remote_config.h"

namespace Corvane::Runtime {

namespace Ads {
class AdsComponent;
}
namespace LocalNotification {
class LocalNotificationComponent;
}
namespace Rating {
class RatingPopup;
}

class CvMain : public engine::Component {
public:
    explicit CvMain(ServicesSettings settings = {}, ServicesBackends backends = {});
    ~CvMain() override;

    // The one live instance; null before the first is created and after it is gone.
    static CvMain* Inst();
    // The progress texts of the start-up; the splash screen adds its handler.
    static PercentageCallback& OnPercentageUpdated();

    // Starts the services in order; the returned task ends when they all started or
    // carries the failure that stopped them. Steps that wait resume in later frames.
    // Runs once: later calls finish at once and change nothing.
    Platform::ServiceTask Init(bool LocalModeOnly, bool IgnoreRemoteConfig);

    Corvane::Runtime::Log& Log() { return _log; }
    Remote::RemoteConfig& RemoteConfig() { return *_remoteConfig; }
    // The analytics pipeline, built when the root wakes (on a child object "Analytics").
    Analytics::AnalyticsFactory& Analytics() { return *_analytics; }
    Platform::IGameServicesPlatform& Platform() { return *_platform; }
    // The in-app purchase service and the check its receipts pass before a grant. Shared:
    // the store that listens may outlive the root at shutdown.
    const std::shared_ptr<Purchases::IPurchaseService>& Purchases() const { return _purchases; }
    const std::shared_ptr<Purchases::IReceiptVerifier>& ReceiptVerifier() const {
        return _receiptVerifier;
    }
    // The embedded service when it is the one in use, else null.
    Purchases::EmbeddedPurchaseService* EmbeddedPurchases() const { return _embeddedPurchases; }
    StartupHooks& Startup() { return _startup; }
    // The player's online switch; null on the embedded backends.
    Platform::IOnlineSwitch* OnlineSwitch() const { return _onlineSwitch.get(); }
    // How long the start-up waits for each outside call (the loading screen's cloud load too).
    const Platform::StartupTimeouts& Timeouts() const { return _settings.timeouts; }
    // The advert component once the adverts module has installed itself; null before.
    // (A template so this header needs only the declaration.)
    template <typename T = Ads::AdsComponent>
    T* Ads() const {
        return static_cast<T*>(_ads.Get());
    }
    void SetAds(engine::Handle<engine::Component> ads) { _ads = ads; }
    // The reminders and the rating prompt once installed; null before.
    template <typename T = ::Corvane::Runtime::LocalNotification::LocalNotificationComponent>
    T* LocalNotification() const {
        return static_cast<T*>(_localNotification.Get());
    }
    void SetLocalNotification(engine::Handle<engine::Component> c) { _localNotification = c; }
    template <typename T = ::Corvane::Runtime::Rating::RatingPopup>
    T* Rating() const {
        return static_cast<T*>(_rating.Get());
    }
    void SetRating(engine::Handle<engine::Component> c) { _rating = c; }
    const Platform::INetworkMonitor& Network() const { return *_network; }
    bool IsStarted() const { return _started; }
    // True for a second root that removes itself.
    bool IsDuplicate() const { return _duplicate; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine InitRoutine(bool localModeOnly, bool ignoreRemoteConfig,
                                Platform::ServiceTask result);
    engine::Routine InitGamingServicesAsync(bool localModeOnly, Platform::ServiceTask result);
    engine::Routine InitializePlatform(Platform::ServiceTask result);
    // Resumes in a later frame once `task` is done, or once `call`'s time-out has passed:
    // the task is then failed, so a backend that never answers takes the failure path.
    engine::Wait AwaitCall(const Platform::ServiceTask& task, Platform::StartupCall call);
    void Report(std::string_view text) const;
    void BuildAnalytics();

    ServicesSettings _settings;
    Corvane::Runtime::Log _log;
    std::unique_ptr<Platform::IGameServicesPlatform> _platform;
    std::unique_ptr<Platform::INetworkMonitor> _network;
    std::shared_ptr<Platform::IOnlineSwitch> _onlineSwitch;
    std::unique_ptr<Remote::RemoteConfig> _remoteConfig;
    std::shared_ptr<Purchases::IPurchaseService> _purchases;
    std::shared_ptr<Purchases::IReceiptVerifier> _receiptVerifier;
    Purchases::EmbeddedPurchaseService* _embeddedPurchases = nullptr;
    Analytics::AnalyticsFactory* _analytics = nullptr;  // a component below this one
    std::function<void(engine::SceneObject&)> _attachAnalyticsSources;
    StartupHooks _startup;
    engine::Handle<engine::Component> _ads;
    engine::Handle<engine::Component> _localNotification;
    engine::Handle<engine::Component> _rating;
    bool _started = false;
    bool _duplicate = false;
};

}  // namespace Corvane::Runtime
