// game_root.h -- builds the whole game in one scene, the same way for every way in: the window,
// the headless run, the demo, `--match`, the soak and the tests. What differs between them is
// only the display (a window, an offscreen picture, or none), the clock (real for a window,
// virtual otherwise) and the input (the pointer, or the automatic aim).
//
//   GameRoot root(options);        // throws GameRootError when the designer data is bad
//   while (!root.QuitRequested()) root.Frame();
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell/launch_options.h"
#include "engine/scene/scene.h"
#include "model/config/game/game_config.h"
#include "save/cloud/cloud_save_service.h"
#include "services/core/services_settings.h"
#include "services/leaderboard/leaderboard_service.h"

namespace engine {
class Clock;
class PlatformHost;
class FrameLoop;
}  // namespace engine

namespace Corvane::Runtime::Online {
class OnlineSession;
}

namespace Ombrel::Model {
class IRemoteSource;
class ScopedRemoteSource;
}  // namespace Ombrel::Model
namespace Corvane::Runtime::LocalNotification {
class LocalNotificationComponent;
}

namespace Ombrel::Controllers {
class AppEntryPoint;
namespace MainMachine {
class MainMachineMsm;
class PlayerHand;
}  // namespace MainMachine
}  // namespace Ombrel::Controllers

namespace Ombrel::App {

enum class DisplayKind {
    Window,     // a real window, real time
    Offscreen,  // drawn into a picture (screenshots), virtual time
    None,       // nothing drawn or heard, virtual time (soak, fast tests)
};

struct GameRootOptions {
    Controllers::LaunchOptions launch;
    DisplayKind display = DisplayKind::Window;
    int windowWidth = 540;
    int windowHeight = 1110;
    std::string title = "Bounce Bastion";
    // Where art, sounds, designer data and translations are.
    std::filesystem::path assetsFolder;
    // Set: the automatic aim plays, shooting this many game seconds after aiming starts.
    std::optional<float> autoplayDelay;
    std::uint32_t autoplaySeed = 1;
    // Set (with a display): where the layout report goes (see layout_report.h).
    std::filesystem::path layoutReport;
    // Builds the services' backends (another platform, a test's stalling one); unset or
    // left empty, the services run on their embedded backends over the data folder.
    std::function<Corvane::Runtime::ServicesBackends()> servicesBackends;
    // Builds the save's cloud service; unset, the embedded one in the data folder.
    std::function<std::shared_ptr<Model::SaveFile::ICloudSaveService>()> cloudSave;
    // Adds analytics destinations beside the game's own (a test's recorder).
    std::function<void(engine::SceneObject& analytics)> attachAnalyticsSources;
    // Where the reminder timer's units go (empty: the user's systemd folder) and how systemctl
    // runs (empty: the real one); tests point both elsewhere.
    std::filesystem::path reminderUnitFolder;
    std::function<int(const std::vector<std::string>&)> reminderCommands;
    // Builds the weekly leaderboards' service; unset, the embedded one in the data folder.
    std::function<std::shared_ptr<Model::Leaderboard::ILeaderboardService>()> leaderboards;
};

class GameRootError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameRoot {
public:
    // The seconds a frame lasts on the virtual clock.
    static constexpr double kVirtualFrameSeconds = 1.0 / 60.0;

    explicit GameRoot(GameRootOptions options);
    // Tells the game it quits, then takes the scene down before the platform.
    ~GameRoot();
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;

    // One frame: a window waits for its frame time, the virtual clock steps one frame.
    void Frame();
    // The window was closed or the game asked to quit.
    bool QuitRequested() const;
    int Frames() const { return _frames; }

    engine::Scene& Scene() { return *_scene; }
    // Null with DisplayKind::None.
    engine::PlatformHost* Host() { return _host.get(); }
    Controllers::AppEntryPoint& Entry() { return *_entry; }
    // Null before the first frame.
    Controllers::MainMachine::MainMachineMsm* Machine() const;
    Controllers::MainMachine::PlayerHand& Hand() { return *_hand; }
    // The services root's reminders; null when it is gone.
    Corvane::Runtime::LocalNotification::LocalNotificationComponent* Reminders() const;
    // The designer configuration as loaded (the entry publishes an initialised copy).
    const std::shared_ptr<const Model::GameConfig>& DesignerConfig() const { return _config; }
    const GameRootOptions& Options() const { return _options; }
    // The session with the game's server; null on the embedded backends.
    Corvane::Runtime::Online::OnlineSession* Online() const { return _online.get(); }

private:
    class DeviceHost;
    // Takes in the art decoded ahead, and drops what the first match did not use.
    void SettlePreloads();
    void BuildOnline(const Corvane::Runtime::ServicesSettings& services,
                     Corvane::Runtime::ServicesBackends& backends);

    GameRootOptions _options;
    std::shared_ptr<const Model::GameConfig> _config;
    std::unique_ptr<engine::PlatformHost> _host;
    std::unique_ptr<engine::Scene> _scene;
    std::unique_ptr<engine::Clock> _clock;
    std::unique_ptr<engine::FrameLoop> _loop;
    std::unique_ptr<DeviceHost> _device;
    std::shared_ptr<Corvane::Runtime::Online::OnlineSession> _online;
    // The remote values of the configuration read the services' remote configuration while
    // these live; both go before the scene that holds the services.
    std::unique_ptr<Model::IRemoteSource> _remoteSource;
    std::unique_ptr<Model::ScopedRemoteSource> _remoteScope;
    Controllers::AppEntryPoint* _entry = nullptr;
    Controllers::MainMachine::PlayerHand* _hand = nullptr;
    int _frames = 0;
    bool _quit = false;
    static constexpr int kFramesBeforeDroppingPreloads = 120;
    int _framesPlaying = 0;
    bool _preloadsSettled = false;
};

// Development builds always have the debug overlay; release builds only with --debug-tools.
bool DebugToolsEnabled(const Controllers::LaunchOptions& launch);

// The assets folder the build ships with, or BB_ASSETS_DIR when set.
std::filesystem::path DefaultAssetsFolder();

}  // namespace Ombrel::App
