// launch_options.cpp -- command-line flags and the JSON settings file.
#include "app/shell/launch_options.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/cli/command_line.h"
#include "engine/json/json_reader.h"

namespace Ombrel::Controllers {
namespace {

// Builds the launch options from three layers: the defaults, then a JSON settings file, then the
// command line, each overriding the one before. The command line is parsed first because it can
// name the settings file, but its overlapping values wait in local variables until the file has
// been applied. Errors travel as text, with an empty string for success, and the parse result
// turns them into a message and an exit code.
constexpr int kExitUsage = 2;

// "none", "initialization" or "decline"; false for anything else.
bool ApplyPurchaseFailure(const std::string& kind,
                          Corvane::Runtime::Purchases::PurchaseFailures& failures) {
    // "none" clears both failures, while the other two words each set one flag and keep the other.
    // A file with "initialization" and a command line with "decline" therefore give both, and
    // "none" on the command line cancels what the file asked for.
    if (kind == "none") {
        failures = {};
    } else if (kind == "initialization") {
        failures.initialization = true;
    } else if (kind == "decline") {
        failures.declinePayments = true;
    } else {
        return false;
    }
    return true;
}

// Copies one key into `out` and returns the error text, empty when fine. A missing or null key is
// no error and leaves `out` alone, so the value from the layer below stays. Types are not
// converted: a 1 is refused where true or false is wanted. Types other than bool and int take the
// text branch.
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
        // An unsigned value is compared as such, because one beyond the signed 64-bit range would
        // not survive AsInt64. For example, 3000000000 is above 2147483647 and is refused, while
        // -5 takes the signed branch, which checks both ends.
        const bool fits = found->IsUnsigned()
                              ? found->AsUInt64() <= std::numeric_limits<int>::max()
                              : found->AsInt64() >= std::numeric_limits<int>::min() &&
                                    found->AsInt64() <= std::numeric_limits<int>::max();
        if (!fits)
            return std::string("\"") + key + "\" is out of range";
        out = static_cast<int>(found->AsInt64());
    } else {
        if (!found->IsString())
            return std::string("\"") + key + "\" must be a text";
        out = found->AsString();
    }
    return {};
}

// Only web addresses: the address is handed to the HTTP library as it is.
std::string CheckServerUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return "the server address must start with http:// or https://: " + url;
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and count
    // as a control character, but as unsigned it is 195 and passes.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return "the server address holds a space or a control character";
    return {};
}

// Reads the two keys that belong together. Without "backend" the choice already in `read` stays,
// and an unknown word is an error.
std::string ReadBackend(const engine::json::JsonNode& root, LaunchOptions& read) {
    std::string backend;
    if (std::string error = ReadKey(root, "backend", backend); !error.empty())
        return error;
    if (std::string error = ReadKey(root, "server", read.serverUrl); !error.empty())
        return error;
    if (backend == "online")
        read.backend = Corvane::Runtime::ServicesBackendKind::Online;
    else if (backend == "embedded")
        read.backend = Corvane::Runtime::ServicesBackendKind::Embedded;
    else if (!backend.empty())
        return "\"backend\" must be \"embedded\" or \"online\"";
    // Tests the resulting backend, not the key, so an online choice that was already in the
    // options needs a well-formed address as well.
    if (read.backend == Corvane::Runtime::ServicesBackendKind::Online) {
        if (read.serverUrl.empty())
            return "\"backend\": \"online\" needs \"server\", the server's address";
        return CheckServerUrl(read.serverUrl);
    }
    return {};
}

}  // namespace

// All or nothing: the keys are read into a copy, and `options` changes only after every check has
// passed.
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
    // Starts from the caller's values, so options the file does not mention come back unchanged.
    LaunchOptions read = options;
    StartUpSwitches& s = read.switches;
    // The whole list is evaluated, left to right, before the loop starts. Keys after a bad one are
    // thus still read, but they land in the copy, which is dropped; the error reported is the
    // first in this order.
    for (std::string error :
         {ReadKey(root, "localModeOnly", s.LocalModeOnly),
          ReadKey(root, "ignoreRemoteConfig", s.IgnoreRemoteConfig),
          ReadKey(root, "clearSave", s.ClearSave), ReadKey(root, "unlockWeapons", s.UnlockWeapons),
          ReadKey(root, "startingLevel", s.StartingLevel),
          ReadKey(root, "attributionAppToken", read.sdk.attributionAppToken),
          ReadKey(root, "socialApplicationId", read.sdk.socialApplicationId),
          ReadBackend(root, read)}) {
        if (!error.empty())
            return "settings file " + file.string() + ": " + error;
    }
    // Read outside the list because the word still has to be turned into failure flags. A missing
    // key leaves the string empty and skips that step.
    std::string purchaseFailure;
    if (std::string error = ReadKey(root, "purchaseFailure", purchaseFailure); !error.empty())
        return "settings file " + file.string() + ": " + error;
    if (!purchaseFailure.empty() && !ApplyPurchaseFailure(purchaseFailure, read.purchaseFailures))
        return "settings file " + file.string() +
               ": \"purchaseFailure\" must be none, initialization or decline";
    // A value such as -1 fits an int and passes ReadKey, so the lower bound needs its own check,
    // matching NonNegative on the command line.
    if (s.StartingLevel < 0) {
        return "settings file " + file.string() + ": \"startingLevel\" must be 0 or more";
    }
    read.settingsFile = file;
    options = read;
    return {};
}

// Never ends the process itself: help, a usage error or a bad settings file comes back as an exit
// code with a message. On success both keep their initial values.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& args,
                               const std::filesystem::path& defaultSettingsFile,
                               const ExtraFlags& extraFlags) {
    LaunchParse result;
    engine::cli::CommandLine app{"Bounce Bastion: aim, fire, bounce, hold the wall.",
                                 "bounce-bastion"};
    app.AllowWindowsStyleOptions(false);

    // These locals hold values that the settings file can also set, or that need converting or
    // checking. Bound straight to the options, they would be overwritten when the file is read.
    // Options bound directly to `o`, such as --headless, have no key in the file and survive its
    // reading.
    bool localModeOnly = false, ignoreRemoteConfig = false, clearSave = false,
         unlockWeapons = false;
    int startingLevel = 0;
    int frames = 0;
    std::string dataDir, screenshotDir, settingsFile, serverUrl;
    LaunchOptions& o = result.options;

    // The pointer is kept to ask later whether the flag was given at all, which its value alone
    // cannot tell.
    auto* localOpt = &app.AddFlag("--local-mode-only", localModeOnly,
                                  "Play without the online services (local data only)");
    auto* remoteOpt = &app.AddFlag("--ignore-remote-config", ignoreRemoteConfig,
                                   "Use the designer values, not the remote configuration");
    auto* clearOpt = &app.AddFlag("--clear-save", clearSave, "Start from a new save");
    auto* unlockOpt = &app.AddFlag("--unlock-weapons", unlockWeapons, "Unlock every weapon");
    auto* levelOpt = &app.AddOption("--starting-level", startingLevel,
                                    "Stage to start from (0-based; 0 keeps the saved stage)")
                          .NonNegative();
    app.AddOption("--settings", settingsFile,
                  "Settings file (JSON) with start-up switches and SDK settings");
    app.AddFlag("--headless", o.headless, "Run without a window");
    app.AddFlag("--offline", o.offline, "The services see no network connection");
    app.AddFlag("--profile-readout", o.profileReadout,
                "Show the frame's costliest systems and draw counts over the game");
    app.AddOption("--renderer", o.renderDriver,
                  "Window renderer: software, opengl, ... (default: picked at start-up)");
    auto* framesOpt = &app.AddOption("--frames", frames, "Quit after this many frames").Positive();
    auto* dataOpt = &app.AddOption("--data-dir", dataDir, "Folder for the save and the settings");
    app.AddFlag("--demo", o.demo, "Play the headless demo");
    auto* shotsOpt =
        &app.AddOption("--screenshot-dir", screenshotDir, "Folder for demo screenshots");
    std::string purchaseFailure;
    auto* failureOpt = &app.AddOption("--purchase-failure", purchaseFailure,
                                      "What the built-in store fails: none, initialization, "
                                      "decline");
    app.AddOption("--opened-from-notification", o.openedFromNotification,
                  "The data of the reminder the game was started from (the reminder's click)");
    app.AddFlag("--debug-tools", o.debugTools, "Offer the debug panel (edge swipe from the right)");
    auto* serverOpt = &app.AddOption("--server", serverUrl,
                                     "Play online against the game's server at this address");
    // The caller's flags join the same parser before the parse, so one pass fills their targets
    // too and they are not rejected as unknown.
    if (extraFlags)
        extraFlags(app);

    // The parser takes the arguments in reverse order. {"game", "--frames", "10"} becomes {"10",
    // "--frames", "game"}, and dropping the last element removes the program name. An empty list
    // skips the removal.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty())
        reversed.pop_back();  // the program name
    engine::cli::ParseOutcome parsed = app.ParseArgs(std::move(reversed));
    if (parsed.kind != engine::cli::ParseOutcome::Kind::Parsed) {
        // Asking for help also stops the start, but as a success with exit code 0; any other
        // outcome that is not Parsed gives 2.
        result.exitCode = parsed.kind == engine::cli::ParseOutcome::Kind::Help ? 0 : kExitUsage;
        result.message = std::move(parsed.message);
        return result;
    }

    // The settings file first, so that flags given on the command line win.
    if (!settingsFile.empty()) {
        std::string error = ReadSettingsFile(settingsFile, o);
        if (!error.empty()) {
            result.exitCode = kExitUsage;
            result.message = error;
            return result;
        }
    } else if (!defaultSettingsFile.empty() && std::filesystem::exists(defaultSettingsFile)) {
        // A default file that does not exist is simply skipped, whereas a file named with
        // --settings must be readable. Once found, the default file is held to the same checks.
        std::string error = ReadSettingsFile(defaultSettingsFile, o);
        if (!error.empty()) {
            result.exitCode = kExitUsage;
            result.message = error;
            return result;
        }
    }
    // From here on, only options that were really given replace the file's values. With
    // "startingLevel": 3 in the file, no flag keeps 3, while --starting-level 0 sets it back to 0.
    if (localOpt->Count())
        o.switches.LocalModeOnly = localModeOnly;
    if (remoteOpt->Count())
        o.switches.IgnoreRemoteConfig = ignoreRemoteConfig;
    if (clearOpt->Count())
        o.switches.ClearSave = clearSave;
    if (unlockOpt->Count())
        o.switches.UnlockWeapons = unlockWeapons;
    if (levelOpt->Count())
        o.switches.StartingLevel = startingLevel;
    if (framesOpt->Count())
        o.frames = frames;
    if (dataOpt->Count())
        o.dataDir = dataDir;
    if (shotsOpt->Count())
        o.screenshotDir = screenshotDir;
    // Applied on top of the flags the file may have set. The word is checked here, after the
    // parse, so a wrong one gets its own message.
    if (failureOpt->Count() && !ApplyPurchaseFailure(purchaseFailure, o.purchaseFailures)) {
        result.exitCode = kExitUsage;
        result.message = "--purchase-failure: " + purchaseFailure +
                         " is not one of none, initialization, decline";
        return result;
    }
    if (serverOpt->Count()) {
        // Checked before anything is stored, so a refused address leaves the backend as it was.
        if (std::string error = CheckServerUrl(serverUrl); !error.empty()) {
            result.exitCode = kExitUsage;
            result.message = error;
            return result;
        }
        // The address alone is enough to go online; it overrides a file that says "embedded".
        o.backend = Corvane::Runtime::ServicesBackendKind::Online;
        o.serverUrl = serverUrl;
    }
    return result;
}

}  // namespace Ombrel::Controllers
