// main.cpp -- bounce-bastion: creates the first scene with the game's entry and runs
// its frames, in a window or headless (on a virtual clock) for tests and demos.
#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_behaviors.h"
#include "app/demo_entry.h"
#include "app/game_services.h"
#include "app/match_entry.h"
#include "engine/core/folders.h"
#include "engine/core/log.h"
#include "engine/platform/display.h"
#include "engine/platform/platform_host.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "framework/app/app_entry_point.h"
#include "framework/app/launch_options.h"
#include "framework/app/view_template_library.h"
#include "model/config/loader/designer_data.h"
#include "monetisation/ads/install_ads.h"
#include "services/core/cv_main.h"

namespace {

using Ombrel::Controllers::AppEntryPoint;
using Ombrel::Controllers::LaunchOptions;

constexpr const char* kApplicationName = "bounce-bastion";
constexpr const char* kLogFileName = "bounce-bastion.log";
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

std::atomic<bool> gStopRequested{false};

void RequestStop(int) {
    gStopRequested = true;
}

// The designer data ships in the assets folder; BB_ASSETS_DIR points elsewhere.
std::filesystem::path DesignerDataFolder() {
    const char* env = std::getenv("BB_ASSETS_DIR");
    std::filesystem::path assets = env && *env ? std::filesystem::path(env) : BB_DEFAULT_ASSETS_DIR;
    return assets / "data";
}

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = std::filesystem::absolute(argv0, error);
    return self.parent_path();
}

// The device controls the entry asks for, over the display and the frame loop.
class DesktopHost final : public Ombrel::Controllers::IAppHost {
public:
    DesktopHost(engine::Display& display, engine::FrameLoop& loop)
        : _display(display), _loop(loop) {}
    void SetScreenNeverSleeps() override { _display.SetScreenSaverEnabled(false); }
    void SetTargetFrameRate(int framesPerSecond) override {
        _loop.SetTargetFrameRate(framesPerSecond);
    }

private:
    engine::Display& _display;
    engine::FrameLoop& _loop;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    // Development entries register their own flags here (each in its own file of app/)
    // and take over after parsing when asked for.
    Ombrel::App::MatchEntryOptions match;
    auto developmentFlags = [&match](CLI::App& app) { Ombrel::App::AddMatchFlags(app, match); };
    auto parsed = Ombrel::Controllers::ParseLaunchOptions(
        args, ExecutableFolder(argv[0]) / Ombrel::Controllers::DEFAULT_SETTINGS_FILE_NAME,
        developmentFlags);
    if (parsed.exitCode) {
        std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return *parsed.exitCode;
    }
    LaunchOptions options = parsed.options;
    if (options.demo)
        options.headless = true;

    engine::Folders::SetApplicationName(kApplicationName);
    if (options.dataDir)
        engine::Folders::SetDataFolderOverride(*options.dataDir);
    engine::Log::OpenFile(engine::Folders::DataFolder() / kLogFileName);
    if (options.settingsFile)
        engine::Log::Info("Settings read from " + options.settingsFile->string());

    std::shared_ptr<const Ombrel::Model::GameConfig> gameConfig;
    std::vector<Ombrel::Model::Gameplay::Asset<Ombrel::Model::Gameplay::AudioEvent>> audioEvents;
    try {
        auto data = Ombrel::Model::LoadDesignerData(DesignerDataFolder());
        gameConfig = std::make_shared<const Ombrel::Model::GameConfig>(std::move(data.config));
        audioEvents = std::move(data.audioEvents);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("bounce-bastion: the designer data cannot be read: ") +
                           e.what());
        engine::Log::CloseFile();
        return 1;
    }

    if (options.demo) {
        SDL_SetMainReady();
        const int code = Ombrel::App::RunDemo(
            options, gameConfig,
            {DesignerDataFolder().parent_path(), std::move(audioEvents)});
        engine::Log::CloseFile();
        return code;
    }

    if (match.enabled) {
        auto config = std::make_shared<Ombrel::Model::GameConfig>(*gameConfig);
        config->Initialize();
        SDL_SetMainReady();
        const int code = Ombrel::App::RunMatch(match, options, config);
        engine::Log::CloseFile();
        return code;
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    SDL_SetMainReady();
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "bounce-bastion: SDL failed: %s\n", SDL_GetError());
        return 1;
    }
    int exitCode = 0;
    {
        // Window (or offscreen surface), input, sound and art for the scene's frames.
        engine::PlatformConfig platform;
        platform.display.headless = options.headless;
        platform.display.title = "Bounce Bastion";
        platform.assetsFolder = std::filesystem::path(BB_DEFAULT_ASSETS_DIR);
        engine::PlatformHost platformHost(platform);
        engine::Display* display = &platformHost.GetDisplay();

        engine::Scene scene;
        platformHost.Attach(scene);
        engine::RealClock realClock;
        engine::VirtualClock virtualClock;
        const bool virtualTime = display->IsHeadless();
        engine::Clock& clock = virtualTime ? static_cast<engine::Clock&>(virtualClock) : realClock;
        engine::FrameLoop loop(scene, clock);
        DesktopHost host(*display, loop);

        // The entry's scene: the playfield's camera, the screens' camera over it, and the
        // background behind both.
        auto& worldCamera = scene.CreateObject("WorldCamera").AddComponent<engine::Camera>();
        worldCamera.isMain = true;
        auto& uiCamera = scene.CreateObject("UICamera").AddComponent<engine::Camera>();
        uiCamera.depth = 1.0f;
        uiCamera.clear = engine::CameraClear::Nothing;
        auto& background =
            scene.CreateObject("GameBackground").AddComponent<engine::SpriteRenderer>();

        engine::TemplateRegistry views;
        Ombrel::App::RegisterGameViews(views);
        Ombrel::Controllers::ViewTemplateLibrary viewTemplates(scene, views);

        Ombrel::Controllers::AppEntryPointSetup setup;
        setup.viewTemplates = viewTemplates.Source();
        setup.uiCamera = uiCamera;
        setup.worldCamera = worldCamera;
        setup.gameBackground = background;
        setup.gameConfig = gameConfig;
        setup.switches = options.switches;
        setup.sdk = options.sdk;
        setup.host = &host;
        // The services root lives beside the entry; the entry starts it shortly after
        // launch and does not wait for it.
        Corvane::Runtime::ServicesSettings servicesSettings;
        servicesSettings.dataFolder = engine::Folders::DataFolder();
        servicesSettings.forceOffline = options.offline;
        Corvane::Runtime::Ads::InstallAds(
            scene.CreateObject("CvMain").AddComponent<Corvane::Runtime::CvMain>(servicesSettings));
        setup.initServices = [](bool localModeOnly, bool ignoreRemoteConfig) {
            if (auto* root = Corvane::Runtime::CvMain::Inst())
                root->Init(localModeOnly, ignoreRemoteConfig);
        };
        setup.behaviors = Ombrel::App::GameBehaviors();
        // The save's folder and cloud, the sounds, and the hand on the shooter.
        Ombrel::App::GameServicesHost::Options gameServices;
        gameServices.dataFolder = engine::Folders::DataFolder();
        gameServices.audioEvents = std::move(audioEvents);
        gameServices.input = &platformHost.GetInput();
        gameServices.localisationFolder = DesignerDataFolder().parent_path() / "localisation";
        scene.CreateObject("GameServices").AddComponent<Ombrel::App::GameServicesHost>(gameServices);
        AppEntryPoint& entry =
            scene.CreateObject("AppEntryPoint").AddComponent<AppEntryPoint>(setup);

        platformHost.onPauseChanged = [&entry](bool paused) { entry.OnApplicationPause(paused); };
        int frames = 0;
        while (!gStopRequested && !platformHost.QuitRequested() &&
               (!options.frames || frames < *options.frames)) {
            if (virtualTime) {
                loop.StepFrame(kHeadlessFrameSeconds);
            } else {
                loop.RunFrame();
            }
            ++frames;
        }
        platformHost.onPauseChanged = {};
        entry.OnApplicationQuit();

        const auto* machine = entry.Machine();
        std::string history;
        if (machine) {
            for (int id : machine->StateHistory()) {
                history += (history.empty() ? "" : ", ") + machine->StateName(id);
            }
        }
        std::printf("bounce-bastion: ran %d frames; state %s; history [%s]\n", frames,
                    machine ? machine->StateName(machine->CurrentStateId()).c_str() : "none",
                    history.c_str());
        if (options.demo || options.screenshotDir) {
            std::printf("bounce-bastion: no screenshots yet: the game has no screens to show\n");
        }
        platformHost.Detach();
    }
    engine::Log::CloseFile();
    SDL_Quit();
    return exitCode;
}
