// cv_main.cpp -- building the services, the start-up sequence and its progress texts.
#include "services/core/cv_main.h"

#include <exception>
#include <utility>

#include "engine/core/folders.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "services/analytics/analytics_broker.h"
#include "services/analytics/delta_dna.h"
#include "services/platform/embedded_game_services.h"
#include "services/platform/system_network_monitor.h"
#include "services/purchases/embedded_receipt_verifier.h"
#include "services/remote/file_remote_config_service.h"

namespace Corvane::Runtime {
namespace {

// The one services root of the run.
CvMain* g_instance = nullptr;

// Runs a later service's start-up step; its exception becomes the step's failure.
std::string RunHook(const std::function<void()>& hook) {
    // An unset hook counts as a step that succeeded; callers read an empty string as success.
    if (!hook) {
        return {};
    }
    try {
        hook();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

// Each service is taken from the backends when given there and built from the settings otherwise.
// The online switch has no such fallback and stays null.
CvMain::CvMain(ServicesSettings settings, ServicesBackends backends)
    : _settings(std::move(settings)) {
    const std::filesystem::path dataFolder =
        _settings.dataFolder.empty() ? engine::Folders::DataFolder() : _settings.dataFolder;

    _platform = std::move(backends.platform);
    if (!_platform) {
        Platform::EmbeddedPlatformSettings platform;
        platform.dataFolder = dataFolder;
        platform.responseDelaySeconds = _settings.platformResponseSeconds;
        _platform = std::make_unique<Platform::EmbeddedGameServices>(platform);
    }
    _network = std::move(backends.network);
    _onlineSwitch = std::move(backends.onlineSwitch);
    if (!_network) {
        _network = std::make_unique<Platform::SystemNetworkMonitor>(_settings.forceOffline);
    }
    std::unique_ptr<Remote::IRemoteConfigService> remoteService =
        std::move(backends.remoteConfigService);
    if (!remoteService) {
        Remote::FileRemoteConfigSettings remote;
        remote.source = _settings.remoteConfigSource.empty()
                            ? dataFolder / Remote::FileRemoteConfigSettings::kFileName
                            : _settings.remoteConfigSource;
        remote.responseDelaySeconds = _settings.remoteConfigResponseSeconds;
        remoteService = std::make_unique<Remote::FileRemoteConfigService>(remote);
    }
    Remote::RemoteConfigSettings remoteSettings;
    remoteSettings.fetchTimeoutSeconds = _settings.timeouts.remoteFetch;
    _remoteConfig =
        std::make_unique<Remote::RemoteConfig>(std::move(remoteService), _log, remoteSettings);

    _attachAnalyticsSources = std::move(backends.attachAnalyticsSources);

    _purchases = std::move(backends.purchases);
    _receiptVerifier = std::move(backends.receiptVerifier);
    // A networked check alone (the game's server) checks the embedded store's receipts.
    std::shared_ptr<Purchases::IReceiptVerifier> networked;
    // Setting the given verifier aside keeps the block below from overwriting it; it is put back
    // after the embedded pair is built.
    if (!_purchases)
        networked = std::move(_receiptVerifier);
    if (!_purchases || !_receiptVerifier) {
        Purchases::EmbeddedPurchaseSettings purchases = _settings.purchases;
        if (purchases.dataFolder.empty())
            purchases.dataFolder = dataFolder;
        // The store and the verifier share one signer, so the verifier checks receipts against the
        // same signer the store uses.
        auto signer = std::make_shared<Purchases::ReceiptSigner>(purchases.dataFolder,
                                                                 purchases.durableWrites);
        auto embedded = std::make_shared<Purchases::EmbeddedPurchaseService>(purchases, signer);
        // Taken before the move empties `embedded`. The raw pointer stays valid because _purchases
        // keeps the service alive.
        _embeddedPurchases = embedded.get();
        _purchases = std::move(embedded);
        _receiptVerifier = std::make_shared<Purchases::EmbeddedReceiptVerifier>(signer);
    }
    if (networked)
        _receiptVerifier = std::move(networked);
}

CvMain::~CvMain() {
    // The check matters for a duplicate root: its destruction must not clear the pointer to the
    // live one.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

CvMain* CvMain::Inst() {
    return g_instance;
}

PercentageCallback& CvMain::OnPercentageUpdated() {
    // A function-local static, so a handler can be added before the root exists and stays
    // registered after it is gone.
    static PercentageCallback callback;
    return callback;
}

void CvMain::Awake() {
    if (g_instance != nullptr && g_instance != this) {
        // A second root (a scene loaded twice): it takes no part and removes its object.
        _duplicate = true;
        SetEnabled(false);
        engine::Destroy(&GetObject());
        return;
    }
    g_instance = this;
    GetObject().SetSurvivesSceneChange(true);
    BuildAnalytics();
}

void CvMain::BuildAnalytics() {
    engine::Scene& scene = GetObject().GetScene();
    engine::SceneObject& analytics = scene.CreateObject("Analytics", &GetTransform());
    // One child per configured source, so hierarchy order is the configured order.
    for (const AnalyticsSourceKind kind : _settings.analyticsSources) {
        switch (kind) {
            case AnalyticsSourceKind::Broker:
                scene.CreateObject("AnalyticsBroker", &analytics.GetTransform())
                    .AddComponent<Analytics::AnalyticsBroker>(*_platform, _log);
                break;
            case AnalyticsSourceKind::Trace:
                scene.CreateObject("DeltaDNA", &analytics.GetTransform())
                    .AddComponent<Analytics::DeltaDNA>(_log);
                break;
        }
    }
    // Runs before the factory is added, so that sources attached here are collected along with the
    // configured ones.
    if (_attachAnalyticsSources) {
        _attachAnalyticsSources(analytics);
    }
    // Has to come last: the factory gathers its sources when it wakes, and children created later
    // would be left out.
    _analytics = &analytics.AddComponent<Analytics::AnalyticsFactory>();
}

void CvMain::Start() {
    if (!_duplicate) {
        _log.Initialize();
    }
}

void CvMain::Update() {
    // Unscaled time keeps response delays and fetch time-outs running while the game is slowed or
    // paused.
    const double realDelta = GetTime().UnscaledDeltaTime();
    _platform->Update(realDelta);
    _remoteConfig->Update(realDelta);
    _purchases->Update(realDelta);
}

void CvMain::OnDestroy() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

Platform::ServiceTask CvMain::Init(bool LocalModeOnly, bool IgnoreRemoteConfig) {
    // Later calls report success even while the first start-up is still running or after it
    // failed; only the task from the first call tells how it ended.
    if (_started || _duplicate) {
        return Platform::ServiceTask::Success();
    }
    // Awake builds the pipeline, so Init must come after it. This failure leaves _started unset,
    // and a later call can still start the services.
    if (_analytics == nullptr) {
        return Platform::ServiceTask::Failure("the services root has not woken yet");
    }
    _started = true;
    Platform::ServiceTask result;
    // The routine's copy of the task shares its state with the one returned, so ending it there
    // informs the caller.
    StartRoutine(InitRoutine(LocalModeOnly, IgnoreRemoteConfig, result));
    result.Then([this](const Platform::ServiceTask& done) {
        if (done.IsFailed()) {
            // Nothing else would ever tell the loading screen to go on.
            _remoteConfig->ReportLoadedWithoutValues("services start-up failed: " + done.Error());
        }
    });
    return result;
}

// Checks the task and the clock each time the wait is polled, counting from the moment of this
// call. With a time-out of 10 s and a start at 42 s, it gives up at the first poll from 52 s on.
// The task is tested first, so an answer seen in that same poll still counts.
engine::Wait CvMain::AwaitCall(const Platform::ServiceTask& task, Platform::StartupCall call) {
    const double seconds = _settings.timeouts.For(call);
    const double started = GetTime().UnscaledTimePrecise();
    return engine::WaitUntil([this, task, call, seconds, started] {
        if (task.IsDone()) {
            return true;
        }
        if (GetTime().UnscaledTimePrecise() - started < seconds) {
            return false;
        }
        // The backend may still answer later; the task keeps this failure.
        const std::string stalled = Platform::StalledCallMessage(call, seconds);
        _log.Error("Services start-up: {0}", stalled);
        task.Fail(stalled);
        return true;
    });
}

void CvMain::Report(std::string_view text) const {
    OnPercentageUpdated().Invoke(text);
}

// Runs the steps strictly in order, and the first failure ends the routine with the later steps
// untouched. If the adverts hook fails, the text stays at 70% and the remote configuration is
// never initialised here, which is why Init reports to it on failure.
engine::Routine CvMain::InitRoutine(bool localModeOnly, bool ignoreRemoteConfig,
                                    Platform::ServiceTask result) {
    Report("10%");
    // A task of its own, because passing `result` down would end the whole start-up as soon as the
    // platform step succeeded.
    Platform::ServiceTask gaming;
    co_await InitGamingServicesAsync(localModeOnly, gaming);
    if (gaming.IsFailed()) {
        result.Fail(gaming.Error());
        co_return;
    }

    Report("40%");
    if (std::string error = RunHook(_startup.localNotification); !error.empty()) {
        result.Fail(error);
        co_return;
    }

    Report("60%");
    const Platform::ServiceTask analytics = _analytics->Init();
    co_await AwaitCall(analytics, Platform::StartupCall::DataCollection);
    if (analytics.IsFailed()) {
        result.Fail(analytics.Error());
        co_return;
    }

    Report("70%");
    if (std::string error = RunHook(_startup.ads); !error.empty()) {
        result.Fail(error);
        co_return;
    }

    Report("80%");
    if (std::string error = RunHook(_startup.rating); !error.empty()) {
        result.Fail(error);
        co_return;
    }

    Report("90%");
    // Nothing waits for this call's outcome, so a successful start-up does not mean that remote
    // values have arrived.
    _remoteConfig->Init(ignoreRemoteConfig);
    Report("92%");
    result.Succeed();
}

engine::Routine CvMain::InitializePlatform(Platform::ServiceTask result) {
    Platform::InitializationOptions options;
    // Production keeps the default environment name and is the only case that shows 20%; a
    // development build goes from 10% straight to 30% when online.
    if (_settings.production) {
        Report("20%");
    } else {
        options.environmentName = Platform::kDevEnvironment;
    }
    const Platform::ServiceTask init = _platform->InitializeAsync(options);
    co_await AwaitCall(init, Platform::StartupCall::PlatformInitialisation);
    if (init.IsFailed()) {
        result.Fail(init.Error());
    } else {
        result.Succeed();
    }
}

engine::Routine CvMain::InitGamingServicesAsync(bool localModeOnly, Platform::ServiceTask result) {
    // Tested before the network, so local play starts the platform even without a connection.
    if (localModeOnly) {
        // Local play: the platform starts, nobody signs in.
        co_await InitializePlatform(result);
        co_return;
    }
    if (!_network->IsConnected()) {
        // Success lets the remaining steps run, and the text goes from 10% to 40%. The platform
        // stays uninitialised, so the analytics broker drops its events.
        result.Succeed();  // offline: the game goes on without the platform
        co_return;
    }
    // Kept apart from `result`, which may only succeed once the sign-in below is settled.
    Platform::ServiceTask init;
    co_await InitializePlatform(init);
    if (init.IsFailed()) {
        result.Fail(init.Error());
        co_return;
    }

    Report("30%");
    Platform::IAuthenticationService& auth = _platform->Authentication();
    if (!auth.IsSignedIn()) {
        const Platform::ServiceTask first = auth.SignInAnonymouslyAsync();
        co_await AwaitCall(first, Platform::StartupCall::AnonymousSignIn);
        // A time-out counts as a failure too, since AwaitCall fails the task. With a limit of 10 s
        // for each sign-in, two silent attempts take about 20 s.
        if (first.IsFailed()) {
            // A stale session is the usual cause: start a fresh one once.
            auth.ClearSessionToken();
            // Needs a new task, as the first one keeps its failure. If this attempt fails as well,
            // the whole start-up fails with its error.
            const Platform::ServiceTask second = auth.SignInAnonymouslyAsync();
            co_await AwaitCall(second, Platform::StartupCall::AnonymousSignIn);
            if (second.IsFailed()) {
                result.Fail(second.Error());
                co_return;
            }
        }
    }
    result.Succeed();
}

}  // namespace Corvane::Runtime
