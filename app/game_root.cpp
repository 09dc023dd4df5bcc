#include "app/game_root.h"

#include <cstdlib>

#include "app/game_behaviors.h"
#include "app/game_services.h"
#include "app/layout_report.h"
#include "app/shell/app_entry_point.h"
#include "app/shell/main_machine_msm.h"
#include "app/shell/view_template_library.h"
#include "engine/core/folders.h"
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
#include "monetisation/ads/install_ads.h"
#include "screens/playing/play_view.h"
#include "services/core/cv_main.h"
#include "services/events/analytics.h"

namespace Ombrel::App {

namespace {

// The playfield's camera sees the whole 1440 x 2960 design: the board, both side walls, the
// HUD bands above and below it. The display letterboxes the window to that aspect.
constexpr float kWorldCameraHalfHeight = 2960.0f / Gameplay::ART_PIXELS_PER_UNIT * 0.5f;
const engine::Color kPlayfieldColor = engine::Color::FromBytes(0x2B, 0x26, 0x40);

}  // namespace

// What the entry asks of the device: the window's screen saver and the loop's pace.
class GameRoot::DeviceHost final : public Controllers::IAppHost {
public:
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

std::filesystem::path DefaultAssetsFolder() {
    const char* env = std::getenv("BB_ASSETS_DIR");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(BB_DEFAULT_ASSETS_DIR);
}

namespace {

// Views are built from named builders on first use; both live as long as the scene.
struct ViewTemplates final : engine::SceneExtension {
    explicit ViewTemplates(engine::Scene& scene) : library(scene, registry) {
        RegisterGameViews(registry);
    }
    engine::TemplateRegistry registry;
    Controllers::ViewTemplateLibrary library;
};

}  // namespace

GameRoot::GameRoot(GameRootOptions options) : _options(std::move(options)) {
    if (_options.assetsFolder.empty())
        _options.assetsFolder = DefaultAssetsFolder();
    if (_options.launch.dataDir)
        engine::Folders::SetDataFolderOverride(*_options.launch.dataDir);
    Model::DesignerData data;
    try {
        data = Model::LoadDesignerData(_options.assetsFolder / "data");
    } catch (const std::exception& e) {
        throw GameRootError(std::string("the designer data cannot be read: ") + e.what());
    }
    _config = std::make_shared<const Model::GameConfig>(std::move(data.config));

    if (_options.display != DisplayKind::None) {
        engine::PlatformConfig platform;
        platform.display.headless = _options.display == DisplayKind::Offscreen;
        platform.display.width = _options.windowWidth;
        platform.display.height = _options.windowHeight;
        platform.display.title = _options.title;
        platform.assetsFolder = _options.assetsFolder;
        platform.profileReadout = _options.launch.profileReadout;
        _host = std::make_unique<engine::PlatformHost>(platform);
    }
    _scene = std::make_unique<engine::Scene>();
    engine::Scene& scene = *_scene;
    if (_host) {
        _host->Attach(scene);
        Gameplay::MatchArt::Of(scene).SetImages(&_host->GetImages(), _options.assetsFolder);
    }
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
    uiCamera.clear = engine::CameraClear::Nothing;
    // The screens' canvases draw through it as overlays; world sprites are the world camera's.
    uiCamera.cullingMask = 0;
    auto& background = scene.CreateObject("GameBackground").AddComponent<engine::SpriteRenderer>();
    background.sortingOrder = Gameplay::BACKDROP_ORDER;

    Controllers::AppEntryPointSetup setup;
    setup.viewTemplates = scene.GetExtension<ViewTemplates>().library.Source();
    setup.uiCamera = uiCamera;
    setup.worldCamera = worldCamera;
    setup.gameBackground = background;
    setup.gameConfig = _config;
    setup.switches = _options.launch.switches;
    setup.sdk = _options.launch.sdk;
    setup.host = _device.get();
    setup.behaviors = GameBehaviors();

    // The services root lives beside the entry; the entry starts it shortly after launch and
    // does not wait for it.
    Corvane::Runtime::ServicesSettings services;
    services.dataFolder = engine::Folders::DataFolder();
    services.forceOffline = _options.launch.offline;
    Corvane::Runtime::ServicesBackends backends;
    if (_options.servicesBackends)
        backends = _options.servicesBackends();
    auto& servicesRoot = scene.CreateObject("CvMain").AddComponent<Corvane::Runtime::CvMain>(
        services, std::move(backends));
    Corvane::Runtime::Ads::InstallAds(servicesRoot);
    // Remote values resolve against the services' configuration from here on (designer
    // defaults until it arrives), and every event carries the configured experiment.
    _remoteSource = std::make_unique<Model::ServicesRemoteSource>(servicesRoot.RemoteConfig(),
                                                                  servicesRoot.Log());
    _remoteScope = std::make_unique<Model::ScopedRemoteSource>(*_remoteSource);
    Util::Analytics::SetExperimentSource([] {
        const std::shared_ptr<const Model::GameConfig> config = Model::Constants::Config;
        if (!config)
            return Util::Analytics::Experiment{};
        return Util::Analytics::Experiment{config->ExperimentName.Value(),
                                           config->ExperimentVariant.Value()};
    });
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
    if (_options.cloudSave)
        game.cloud = _options.cloudSave();
    auto& gameServices = scene.CreateObject("GameServices").AddComponent<GameServicesHost>(game);
    _hand = gameServices.GetComponent<Controllers::MainMachine::PlayerHand>();

    if (_host && !_options.layoutReport.empty())
        scene.CreateObject("LayoutReport")
            .AddComponent<LayoutReport>(_options.layoutReport, _host->GetDisplay(), [this] {
                const auto* machine = Machine();
                return machine ? machine->StateName(machine->CurrentStateId()) : std::string();
            });

    _entry = &scene.CreateObject("AppEntryPoint").AddComponent<Controllers::AppEntryPoint>(setup);
    if (_host)
        _host->onPauseChanged = [this](bool paused) { _entry->OnApplicationPause(paused); };
}

GameRoot::~GameRoot() {
    if (_host)
        _host->onPauseChanged = {};
    if (_entry)
        _entry->OnApplicationQuit();
    _loop.reset();
    Util::Analytics::SetExperimentSource(nullptr);
    _remoteScope.reset();
    _remoteSource.reset();
    if (_host)
        _host->Detach();
    _scene.reset();
    _host.reset();
}

void GameRoot::Frame() {
    if (_host && !_host->IsHeadless())
        _loop->RunFrame();
    else
        _loop->StepFrame(kVirtualFrameSeconds);
    ++_frames;
}

bool GameRoot::QuitRequested() const {
    return _quit || (_host && _host->QuitRequested());
}

Controllers::MainMachine::MainMachineMsm* GameRoot::Machine() const {
    return _entry ? _entry->Machine() : nullptr;
}

}  // namespace Ombrel::App
