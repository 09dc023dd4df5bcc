/*
 * Assembles the whole game in one scene and runs it frame by frame, in a window, offscreen or with
 * no display at all. The constructor works in dependency order: data folder and designer data,
 * platform host, scene, clock and loop, cameras, services, save and input, leaderboards, and last
 * the app entry, which takes the finished setup. Each Frame call advances the loop one step and
 * then tidies up preloaded images. The destructor announces the quit while the scene still exists,
 * then takes the parts down so that users go before what they use.
 */
#include "app/game_root.h"

#include <algorithm>
#include <cstdlib>

#include <malloc.h>

#include "app/game_behaviors.h"
#include "app/game_prompts.h"
#include "app/game_services.h"
#include "app/layout_report.h"
#include "app/shell/app_entry_point.h"
#include "app/shell/main_machine_msm.h"
#include "app/shell/view_template_library.h"
#include "engine/core/folders.h"
#include "engine/core/log.h"
#include "engine/platform/platform_host.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/templates.h"
#include "gameplay/common/match_art.h"
#include "gameplay/look/board_scene.h"
#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "model/config/remote/services_remote_source.h"
#include "model/progress/persistent_data.h"
#include "monetisation/ads/install_ads.h"
#include "monetisation/store/install_store.h"
#include "save/cloud/online_cloud_save_service.h"
#include "screens/debug/debug_behaviour.h"
#include "screens/leaderboards/leaderboard_host.h"
#include "screens/playing/play_view.h"
#include "services/core/cv_main.h"
#include "services/events/analytics.h"
#include "services/leaderboard/embedded_leaderboard_service.h"
#include "services/notifications/local_notification_component.h"
#include "services/online/online_game_services.h"
#include "services/online/online_leaderboard_service.h"
#include "services/online/online_network_monitor.h"
#include "services/online/online_receipt_verifier.h"
#include "services/online/online_remote_config_service.h"
#include "services/online/online_session.h"

namespace Ombrel::App {

namespace {

// The playfield's camera sees the whole 1440 x 2960 design: the board, both side walls, the
// HUD bands above and below it. The display letterboxes the window to that aspect.
constexpr float kDesignWidth = 1440.0f;
constexpr float kDesignHeight = 2960.0f;
// The design height in world units, halved because an orthographic size runs from the centre of
// the view to its top edge. At 100 pixels to a unit, for example, 2960 pixels would be 29.6 units
// and the half height 14.8.
constexpr float kWorldCameraHalfHeight = kDesignHeight / Gameplay::ART_PIXELS_PER_UNIT * 0.5f;
const engine::Color kPlayfieldColor = engine::Color::FromBytes(0x2B, 0x26, 0x40);

}  // namespace

// What the entry asks of the device: the window's screen saver and the loop's pace.
class GameRoot::DeviceHost final : public Controllers::IAppHost {
public:
    // The platform pointer is null when the game runs without a display. The screen saver request
    // then does nothing, while the frame rate still reaches the loop.
    DeviceHost(engine::PlatformHost* platform, engine::FrameLoop& loop)
        : _platform(platform), _loop(loop) {}
    void SetScreenNeverSleeps() override {
        if (_platform)
            _platform->GetDisplay().SetScreenSaverEnabled(false);
    }
    void SetTargetFrameRate(int framesPerSecond) override {
        _loop.SetTargetFrameRate(framesPerSecond);
    }

private:
    engine::PlatformHost* _platform;
    engine::FrameLoop& _loop;
};

// The environment variable wins over the folder compiled in. Set but empty counts as not set.
std::filesystem::path DefaultAssetsFolder() {
    const char* env = std::getenv("BB_ASSETS_DIR");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(BB_DEFAULT_ASSETS_DIR);
}

namespace {

// Views are built from named builders on first use; both live as long as the scene.
struct ViewTemplates final : engine::SceneExtension {
    // The library receives the registry here, so registry must stay declared above it: members are
    // built in declaration order and destroyed in reverse, which also keeps the registry alive
    // until the library is gone.
    explicit ViewTemplates(engine::Scene& scene) : library(scene, registry) {
        RegisterGameViews(registry);
    }
    engine::TemplateRegistry registry;
    Controllers::ViewTemplateLibrary library;
};

}  // namespace

// Throws GameRootError when the designer data cannot be read. A display of None leaves _host null,
// so each later use of the host has to allow for that.
GameRoot::GameRoot(GameRootOptions options) : _options(std::move(options)) {
    if (_options.assetsFolder.empty())
        _options.assetsFolder = DefaultAssetsFolder();
    // Has to come before the first DataFolder() call below, since the services, the prompts, the
    // save and the leaderboards all take their folder from it.
    if (_options.launch.dataDir)
        engine::Folders::SetDataFolderOverride(*_options.launch.dataDir);
    Model::DesignerData data;
    try {
        data = Model::LoadDesignerData(_options.assetsFolder / "data");
    } catch (const std::exception& e) {
        // Rethrown as the type callers such as RunDemo catch, so a broken data folder ends in a
        // message and an exit code.
        throw GameRootError(std::string("the designer data cannot be read: ") + e.what());
    }
    // Only the config is moved out here. The audio events and the profanity list stay in data and
    // are used further down.
    _config = std::make_shared<const Model::GameConfig>(std::move(data.config));

    if (_options.display != DisplayKind::None) {
        engine::PlatformConfig platform;
        platform.display.headless = _options.display == DisplayKind::Offscreen;
        platform.display.width = _options.windowWidth;
        platform.display.height = _options.windowHeight;
        platform.display.title = _options.title;
        platform.assetsFolder = _options.assetsFolder;
        platform.profileReadout = _options.launch.profileReadout;
        platform.display.renderDriver = _options.launch.renderDriver;
        _host = std::make_unique<engine::PlatformHost>(platform);
    }
    _scene = std::make_unique<engine::Scene>();
    engine::Scene& scene = *_scene;
    // Example of the raster scale set below: a 1080 x 2000 window gives max(0.75, 0.68), so 0.75.
    // A window larger than the design is held at 1.
    if (_host) {
        _host->Attach(scene);
        // The screens' art is rasterised at the size the display shows it, never smaller than
        // the canvases draw it whichever side they match.
        _host->GetImages().SetRasterScale(
            std::min(1.0f, std::max(static_cast<float>(_options.windowWidth) / kDesignWidth,
                                    static_cast<float>(_options.windowHeight) / kDesignHeight)));
        Gameplay::MatchArt::Of(scene).SetImages(&_host->GetImages(), _options.assetsFolder);
    }
    // Offscreen and display-less runs get the virtual clock. Frame makes the same choice when it
    // picks how to step the loop, so the two conditions have to change together.
    const bool realTime = _host && !_host->IsHeadless();
    if (realTime)
        _clock = std::make_unique<engine::RealClock>();
    else
        _clock = std::make_unique<engine::VirtualClock>();
    _loop = std::make_unique<engine::FrameLoop>(scene, *_clock);
    _device = std::make_unique<DeviceHost>(_host.get(), *_loop);

    // The playfield's camera (the match draws and aims through it), the screens' camera over
    // it, and the background behind both.
    auto& worldCameraObject = scene.CreateObject("WorldCamera");
    worldCameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& worldCamera = worldCameraObject.AddComponent<engine::Camera>();
    worldCamera.isMain = true;
    worldCamera.orthographicSize = kWorldCameraHalfHeight;
    worldCamera.backgroundColor = kPlayfieldColor;
    Gameplay::AttachMatchShakes(worldCamera);
    auto& uiCamera = scene.CreateObject("UICamera").AddComponent<engine::Camera>();
    uiCamera.depth = 1.0f;
    // The playfield is already drawn when this camera's turn comes; clearing here would wipe it
    // out.
    uiCamera.clear = engine::CameraClear::Nothing;
    // The screens' canvases draw through it as overlays; world sprites are the world camera's.
    uiCamera.cullingMask = 0;
    auto& background = scene.CreateObject("GameBackground").AddComponent<engine::SpriteRenderer>();
    background.sortingOrder = Gameplay::BACKDROP_ORDER;

    // Gathered piece by piece and passed to the entry near the end of this constructor. Anything
    // the entry needs must be set before that point, as initServices is further down.
    Controllers::AppEntryPointSetup setup;
    setup.viewTemplates = scene.GetExtension<ViewTemplates>().library.Source();
    setup.viewAnimations = GameViewAnimations(_options.assetsFolder);
    setup.uiCamera = uiCamera;
    setup.worldCamera = worldCamera;
    setup.gameBackground = background;
    setup.gameConfig = _config;
    setup.switches = _options.launch.switches;
    setup.sdk = _options.launch.sdk;
    setup.host = _device.get();
    setup.behaviors = GameBehaviors();
    if (DebugToolsEnabled(_options.launch))
        setup.behaviors.Provide<Controllers::MainMachine::DebugBehaviour>();

    // The services root lives beside the entry; the entry starts it shortly after launch and
    // does not wait for it.
    Corvane::Runtime::ServicesSettings services;
    services.dataFolder = engine::Folders::DataFolder();
    services.forceOffline = _options.launch.offline;
    services.purchases.catalogueFile =
        _options.assetsFolder / "store" / Corvane::Runtime::Purchases::PurchaseCatalogue::kFileName;
    services.purchases.failures = _options.launch.purchaseFailures;
    // The game's server checks receipts by the store's signed records.
    services.purchases.signRecords =
        _options.launch.backend == Corvane::Runtime::ServicesBackendKind::Online;
    // Backends are settled in three steps: those supplied through the options, then the online
    // ones for slots still empty, and last the analytics sources, which replace any set earlier.
    // They are moved into the services root afterwards, so later changes to this variable would
    // have no effect.
    Corvane::Runtime::ServicesBackends backends;
    if (_options.servicesBackends)
        backends = _options.servicesBackends();
    if (_options.launch.backend == Corvane::Runtime::ServicesBackendKind::Online)
        BuildOnline(services, backends);
    if (_options.attachAnalyticsSources)
        backends.attachAnalyticsSources = _options.attachAnalyticsSources;
    auto& servicesRoot = scene.CreateObject("CvMain").AddComponent<Corvane::Runtime::CvMain>(
        services, std::move(backends));
    Corvane::Runtime::Ads::InstallAds(servicesRoot);
    Controllers::Store::InstallStore(servicesRoot);
    GamePromptsSetup prompts;
    prompts.dataFolder = engine::Folders::DataFolder();
    prompts.openedFromNotification = _options.launch.openedFromNotification;
    prompts.uiCamera = uiCamera;
    prompts.reminderUnitFolder = _options.reminderUnitFolder;
    prompts.reminderCommands = _options.reminderCommands;
    InstallGamePrompts(servicesRoot, prompts);
    // Remote values resolve against the services' configuration from here on (designer
    // defaults until it arrives), and every event carries the configured experiment.
    _remoteSource = std::make_unique<Model::ServicesRemoteSource>(servicesRoot.RemoteConfig(),
                                                                  servicesRoot.Log());
    // The scope refers to the source made just above, so the destructor drops the scope first.
    _remoteScope = std::make_unique<Model::ScopedRemoteSource>(*_remoteSource);
    // Looks up the current config each time it is asked instead of capturing one, so it follows a
    // replaced config and yields an empty experiment while there is none. The source is global,
    // which is why the destructor clears it.
    Util::Analytics::SetExperimentSource([] {
        const std::shared_ptr<const Model::GameConfig> config = Model::Constants::Config;
        if (!config)
            return Util::Analytics::Experiment{};
        return Util::Analytics::Experiment{config->ExperimentName.Value(),
                                           config->ExperimentVariant.Value()};
    });
    // Finds the services root when called instead of capturing it, and does nothing if there is
    // none by then.
    setup.initServices = [](bool localModeOnly, bool ignoreRemoteConfig) {
        if (auto* root = Corvane::Runtime::CvMain::Inst())
            root->Init(localModeOnly, ignoreRemoteConfig);
    };

    // The save's folder and cloud, the sounds, the texts, and the hand on the shooter.
    GameServicesHost::Options game;
    game.dataFolder = engine::Folders::DataFolder();
    game.audioEvents = std::move(data.audioEvents);
    game.input = _host ? &_host->GetInput() : nullptr;
    game.autoplayDelay = _options.autoplayDelay;
    game.autoplaySeed = _options.autoplaySeed;
    game.localisationFolder = _options.assetsFolder / "localisation";
    // A cloud supplied through the options comes first, then the online session if BuildOnline
    // made one. With neither, game.cloud keeps its default.
    if (_options.cloudSave)
        game.cloud = _options.cloudSave();
    else if (_online)
        game.cloud = std::make_shared<Model::SaveFile::OnlineCloudSaveService>(
            Model::SaveFile::OnlineCloudSettings{engine::Folders::DataFolder()}, _online);
    // The state machine does not exist yet at this point, so it is looked up on every call. The
    // result is null until the machine holds a save, and it is a borrowed pointer: ask again
    // rather than keep it.
    game.currentSave = [this]() -> Model::SaveFile::PersistentData* {
        auto* machine = Machine();
        const std::string key(Model::SaveFile::PersistentData::kQualifiedName);
        if (!machine || !machine->HasData(key))
            return nullptr;
        return machine->GetData<Model::SaveFile::PersistentData>().get();
    };
    auto& gameServices = scene.CreateObject("GameServices").AddComponent<GameServicesHost>(game);
    _hand = gameServices.GetComponent<Controllers::MainMachine::PlayerHand>();

    if (_host && !_options.layoutReport.empty())
        scene.CreateObject("LayoutReport")
            .AddComponent<LayoutReport>(_options.layoutReport, _host->GetDisplay(), [this] {
                const auto* machine = Machine();
                return machine ? machine->StateName(machine->CurrentStateId()) : std::string();
            });

    // The weekly boards; the loading screen starts them once the save is in.
    std::shared_ptr<Model::Leaderboard::ILeaderboardService> boards;
    if (_options.leaderboards)
        boards = _options.leaderboards();
    else if (_online)
        boards = std::make_shared<Corvane::Runtime::Online::OnlineLeaderboardService>(_online);
    // Reached without supplied or online boards, and also when the supplied factory returned null.
    // If the embedded service throws, boards stays null and is handed on like that.
    if (!boards) {
        try {
            boards = std::make_shared<Model::Leaderboard::EmbeddedLeaderboardService>(
                Model::Leaderboard::EmbeddedLeaderboardSettings{engine::Folders::DataFolder() /
                                                                "leaderboards" / "boards.db"});
        } catch (const std::exception& e) {
            // The totals are still kept; the boards stay empty this run.
            engine::Log::Error(std::string("the leaderboards cannot start: ") + e.what());
        }
    }
    scene.CreateObject("Leaderboards")
        .AddComponent<Controllers::LeaderboardHost>()
        .Configure(std::move(boards), Util::ProfanityFilter(data.profanity));

    // Created last because it takes the setup as it stands now. Machine() returns null until this
    // line has run.
    _entry = &scene.CreateObject("AppEntryPoint").AddComponent<Controllers::AppEntryPoint>(setup);
    // The callback captures this, so the destructor clears it before anything else.
    if (_host)
        _host->onPauseChanged = [this](bool paused) {
            _entry->OnApplicationPause(paused);
            if (auto* reminders = Reminders())
                reminders->OnApplicationPause(paused);
        };
}

// Makes the one session that all online services share and fills the empty backend slots with
// them. The constructor also reads _online afterwards to choose the cloud save and the
// leaderboards, so it has to run before those choices.
void GameRoot::BuildOnline(const Corvane::Runtime::ServicesSettings& services,
                           Corvane::Runtime::ServicesBackends& backends) {
    namespace Online = Corvane::Runtime::Online;
    Online::OnlineSettings settings;
    settings.serverUrl = _options.launch.serverUrl;
    settings.dataFolder = services.dataFolder;
    _online = std::make_shared<Online::OnlineSession>(settings);
    // A test's or a tool's own backend stays; the rest talk to the server.
    if (!backends.onlineSwitch)
        backends.onlineSwitch = _online;
    if (!backends.platform)
        backends.platform = std::make_unique<Online::OnlineGameServices>(
            _online, Online::AnalyticsQueueSettings{services.dataFolder / "online"});
    if (!backends.network)
        backends.network =
            std::make_unique<Online::OnlineNetworkMonitor>(_online, services.forceOffline);
    if (!backends.remoteConfigService)
        backends.remoteConfigService = std::make_unique<Online::OnlineRemoteConfigService>(
            _online, services.production ? "production" : "dev");
    // Purchases are granted only once the server has verified their receipts.
    if (!backends.receiptVerifier)
        backends.receiptVerifier = std::make_shared<Online::OnlineReceiptVerifier>(_online);
}

// The entry and the reminders live in the scene, so both hear of the quit before any part is
// released.
GameRoot::~GameRoot() {
    if (_host)
        _host->onPauseChanged = {};
    if (_entry)
        _entry->OnApplicationQuit();
    if (auto* reminders = Reminders())
        reminders->OnApplicationQuit();
    // The loop was built on the scene and the clock, so it goes before the scene does.
    _loop.reset();
    Util::Analytics::SetExperimentSource(nullptr);
    _remoteScope.reset();
    _remoteSource.reset();
    // Detached while the scene still exists. The scene is then destroyed before the host, because
    // its objects hold pointers to the host's images and input.
    if (_host)
        _host->Detach();
    _scene.reset();
    _host.reset();
}

// In a window the loop runs on real time. Otherwise each call advances the game by the same fixed
// step however long it took, so a run's game time depends on the number of calls alone.
void GameRoot::Frame() {
    if (_host && !_host->IsHeadless())
        _loop->RunFrame();
    else
        _loop->StepFrame(kVirtualFrameSeconds);
    ++_frames;
    SettlePreloads();
}

// Called after every frame, but returns at once without a host or when the clean-up is done. Until
// then it collects preloads each frame, including those before a match begins.
void GameRoot::SettlePreloads() {
    if (!_host || _preloadsSettled)
        return;
    engine::ImageCache& images = _host->GetImages();
    images.CollectPreloads();
    // Once a match has drawn its art, the art it did not ask for goes.
    const auto* machine = Machine();
    const bool playing =
        machine && machine->CurrentStateId() ==
                       static_cast<int>(Controllers::MainMachine::MainMachineState::PLAYING);
    // Counts frames spent in PLAYING in total, not in a row: a pause after 20 such frames holds
    // the count at 20, and play resumes with 21.
    _framesPlaying += playing ? 1 : 0;
    if (_framesPlaying >= kFramesBeforeDroppingPreloads) {
        images.DropUntakenPreloads();
        // The decoders' scratch memory is free but still held by the allocator; give it back.
        malloc_trim(0);
        // Makes the drop a one-time step, and preloads are not collected here again afterwards.
        _preloadsSettled = true;
    }
}

// Either side can ask to quit: the game through its own flag, or the platform host when there is
// one.
bool GameRoot::QuitRequested() const {
    return _quit || (_host && _host->QuitRequested());
}

// Builds with NDEBUG defined follow the launch option; all others have the tools on whatever it
// says.
bool DebugToolsEnabled(const Controllers::LaunchOptions& launch) {
#ifdef NDEBUG
    return launch.debugTools;
#else
    (void)launch;
    return true;
#endif
}

// Goes through the global services root, so the result is null when that root does not exist.
// Callers test it before use.
Corvane::Runtime::LocalNotification::LocalNotificationComponent* GameRoot::Reminders() const {
    auto* root = Corvane::Runtime::CvMain::Inst();
    return root ? root->LocalNotification() : nullptr;
}

// Null before the entry is created, and afterwards whatever the entry reports, which callers also
// treat as possibly null.
Controllers::MainMachine::MainMachineMsm* GameRoot::Machine() const {
    return _entry ? _entry->Machine() : nullptr;
}

}  // namespace Ombrel::App
