// launch_options.cpp -- command-line flags (CLI11) and the JSON settings file.
#include "framework/app/launch_options.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <sstream>

#include "engine/json/json_reader.h"

namespace Ombrel::Controllers {
namespace {

// Builds the launch options from three layers: the defaults already in LaunchOptions, then a JSON
// settings file, then the command line. Arguments are parsed first because they may name the
// settings file, but values that both sources can set wait in locals until the file has been read.
// Help and failures come back as an exit code with a message, and nothing is printed here.
constexpr int kExitUsage = 2;

// Returns an empty string on success and an error text otherwise. A missing or null key counts as
// success and leaves out untouched, so earlier values survive. The type of out selects the
// accepted JSON type: bool, int, or text for anything else.
template <typename T>
std::string ReadKey(const engine::json::JsonNode& root, const char* key, T& out) {
    auto found = root.Find(key);
    if (!found || found->IsNull())
        return {};
    if constexpr (std::is_same_v<T, bool>) {
        if (!found->IsBool())
            return std::string("\"") + key + "\" must be true or false";
        out = found->AsBool();
    } else if constexpr (std::is_same_v<T, int>) {
        if (!found->IsInteger())
            return std::string("\"") + key + "\" must be a whole number";
        out = static_cast<int>(found->AsInt64());
    } else {
        if (!found->IsString())
            return std::string("\"") + key + "\" must be a text";
        out = found->AsString();
    }
    return {};
}

}  // namespace

std::string ReadSettingsFile(const std::filesystem::path& file, LaunchOptions& options) {
    std::ifstream in(file);
    if (!in)
        return "cannot read settings file " + file.string();
    std::stringstream text;
    text << in.rdbuf();
    const auto parsed = engine::json::JsonDocument::TryParse(text.str(), file.string());
    if (!parsed || !parsed->Root().IsObject()) {
        return "settings file " + file.string() + " is not a JSON object";
    }
    const engine::json::JsonNode root = parsed->Root();
    // Works on a copy so that a file failing halfway changes nothing: options is assigned only
    // after every check has passed.
    LaunchOptions read = options;
    StartUpSwitches& s = read.switches;
    // The braced list is evaluated completely, in order, before the loop body runs, so every key
    // is read even when the first is wrong; the first error in list order is the one reported.
    for (std::string error :
         {ReadKey(root, "localModeOnly", s.LocalModeOnly),
          ReadKey(root, "ignoreRemoteConfig", s.IgnoreRemoteConfig),
          ReadKey(root, "clearSave", s.ClearSave), ReadKey(root, "unlockWeapons", s.UnlockWeapons),
          ReadKey(root, "startingLevel", s.StartingLevel),
          ReadKey(root, "attributionAppToken", read.sdk.attributionAppToken),
          ReadKey(root, "socialApplicationId", read.sdk.socialApplicationId)}) {
        if (!error.empty())
            return "settings file " + file.string() + ": " + error;
    }
    // ReadKey checks only the type, so the range is tested here; the command-line option has its
    // own check for the same limit.
    if (s.StartingLevel < 0) {
        return "settings file " + file.string() + ": \"startingLevel\" must be 0 or more";
    }
    read.settingsFile = file;
    options = read;
    return {};
}

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args,
                               const std::filesystem::path& defaultSettingsFile,
                               const ExtraFlags& extraFlags) {
    LaunchParse result;
    CLI::App app{"Bounce Bastion: aim, fire, bounce, hold the wall.", "bounce-bastion"};
    // Keeps arguments that begin with a slash, such as absolute paths, from being taken for
    // options on Windows.
    app.allow_windows_style_options(false);

    // These locals hold the parsed values apart from result.options, since the settings file is
    // read later and would otherwise overwrite them.
    bool localModeOnly = false, ignoreRemoteConfig = false, clearSave = false,
         unlockWeapons = false;
    int startingLevel = 0;
    int frames = 0;
    std::string dataDir, screenshotDir, settingsFile;
    LaunchOptions& o = result.options;

    auto* localOpt = app.add_flag("--local-mode-only", localModeOnly,
                                  "Play without the online services (local data only)");
    auto* remoteOpt = app.add_flag("--ignore-remote-config", ignoreRemoteConfig,
                                   "Use the designer values, not the remote configuration");
    auto* clearOpt = app.add_flag("--clear-save", clearSave, "Start from a new save");
    auto* unlockOpt = app.add_flag("--unlock-weapons", unlockWeapons, "Unlock every weapon");
    auto* levelOpt = app.add_option("--starting-level", startingLevel,
                                    "Stage to start from (0-based; 0 keeps the saved stage)")
                         ->check(CLI::NonNegativeNumber);
    app.add_option("--settings", settingsFile,
                   "Settings file (JSON) with start-up switches and SDK settings");
    // Bound straight to the result, unlike the switches above: no settings key writes this field,
    // so the file cannot override it.
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_flag("--offline", o.offline, "The services see no network connection");
    auto* framesOpt = app.add_option("--frames", frames, "Quit after this many frames")
                          ->check(CLI::PositiveNumber);
    auto* dataOpt = app.add_option("--data-dir", dataDir, "Folder for the save and the settings");
    app.add_flag("--demo", o.demo, "Play the headless demo");
    auto* shotsOpt =
        app.add_option("--screenshot-dir", screenshotDir, "Folder for demo screenshots");
    // Extra flags must be registered before parsing, or the parser would reject them as unknown.
    if (extraFlags)
        extraFlags(app);

    // CLI11 expects a vector of arguments in reverse order. For {"game", "--frames", "5"} this
    // gives {"5", "--frames", "game"}, and dropping the last element removes the program name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty())
        reversed.pop_back();  // the program name
    try {
        // Help is reported through an exception as well, and its handler must stand before the
        // ParseError one, which is its base class and would turn help into a usage error.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = kExitUsage;
        result.message = e.what();
        return result;
    }

    // The settings file first, so that flags given on the command line win.
    if (!settingsFile.empty()) {
        // A file named by the user must be readable, so a missing one ends the launch; the default
        // file below is skipped when it does not exist.
        std::string error = ReadSettingsFile(settingsFile, o);
        if (!error.empty()) {
            result.exitCode = kExitUsage;
            result.message = error;
            return result;
        }
    } else if (!defaultSettingsFile.empty() && std::filesystem::exists(defaultSettingsFile)) {
        std::string error = ReadSettingsFile(defaultSettingsFile, o);
        if (!error.empty()) {
            result.exitCode = kExitUsage;
            result.message = error;
            return result;
        }
    }
    // The option's count tells a flag that was given from one left out. With "startingLevel": 5 in
    // the file and no option, 5 stays; with --starting-level 0, the result is 0.
    if (localOpt->count())
        o.switches.LocalModeOnly = localModeOnly;
    if (remoteOpt->count())
        o.switches.IgnoreRemoteConfig = ignoreRemoteConfig;
    if (clearOpt->count())
        o.switches.ClearSave = clearSave;
    if (unlockOpt->count())
        o.switches.UnlockWeapons = unlockWeapons;
    if (levelOpt->count())
        o.switches.StartingLevel = startingLevel;
    if (framesOpt->count())
        o.frames = frames;
    if (dataOpt->count())
        o.dataDir = dataDir;
    if (shotsOpt->count())
        o.screenshotDir = screenshotDir;
    return result;
}

}  // namespace Ombrel::Controllers
