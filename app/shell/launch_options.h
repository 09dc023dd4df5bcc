// launch_options.h -- what the game is started with: the entry's start-up switches
// and SDK settings (from an optional settings file, then command-line flags), and
// how the process runs (window or headless, how many frames, where data goes).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/sdk_layer.h"
#include "services/core/services_settings.h"
#include "services/purchases/embedded_purchase_service.h"

namespace engine::cli {
class CommandLine;
}

namespace Ombrel::Controllers {

// Handed to the main machine as the start-up parameters.
struct StartUpSwitches {
    bool LocalModeOnly = false;
    bool IgnoreRemoteConfig = false;
    bool ClearSave = false;
    bool UnlockWeapons = false;
    // 0-based stage to start from; 0 keeps the saved progress.
    int StartingLevel = 0;
};

struct LaunchOptions {
    StartUpSwitches switches;
    SdkSettings sdk;
    bool headless = false;
    // The services see no network connection (local data and designer defaults).
    bool offline = false;
    // What the embedded store is asked to fail ("purchaseFailure" / --purchase-failure:
    // none, initialization, decline).
    Corvane::Runtime::Purchases::PurchaseFailures purchaseFailures;
    // Frame times and draw counts drawn over the game (development).
    bool profileReadout = false;
    // The window's SDL render driver ("software", "opengl"); empty lets the display pick.
    std::string renderDriver;
    // Frames to run before quitting; none runs until the window is closed.
    std::optional<int> frames;
    std::optional<std::filesystem::path> dataDir;
    bool demo = false;
    std::optional<std::filesystem::path> screenshotDir;
    // Set by a clicked reminder: its custom data.
    std::string openedFromNotification;
    // The debug overlay in a release build (development builds always have it).
    bool debugTools = false;
    // The services' backends: "backend" ("embedded", "online") and "server" in the settings
    // file; --server URL picks the online one.
    Corvane::Runtime::ServicesBackendKind backend = Corvane::Runtime::ServicesBackendKind::Embedded;
    std::string serverUrl;
    // The settings file that was read, if any.
    std::optional<std::filesystem::path> settingsFile;
};

struct LaunchParse {
    LaunchOptions options;
    // Set when the process should stop at once (--help: 0, bad flags or file: 2).
    std::optional<int> exitCode;
    // What to print then (help text or the error).
    std::string message;
};

// The settings file read when --settings is not given: beside the executable.
inline constexpr const char* DEFAULT_SETTINGS_FILE_NAME = "bounce-bastion.json";

// Adds flags of the executable's own (development entries) to the same parser; what
// they parse into is the caller's. They show in --help and are checked like the rest.
using ExtraFlags = std::function<void(engine::cli::CommandLine&)>;

// Flags override the settings file; a settings file named by --settings must exist,
// the default one may be missing. `defaultSettingsFile` empty: none.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& args,
                               const std::filesystem::path& defaultSettingsFile,
                               const ExtraFlags& extraFlags = {});

// Reads the switches and SDK settings of a settings file into `options`. Returns the
// error (file unreadable, not JSON, a key of the wrong type), empty on success; on
// error `options` is unchanged.
std::string ReadSettingsFile(const std::filesystem::path& file, LaunchOptions& options);

}  // namespace Ombrel::Controllers
