// match_entry.cpp -- one match from the command line, played by the real game.
#include "app/match_entry.h"

#include <set>
#include <utility>
#include <vector>

#include <cstdio>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include <limits>

#include "app/match_run.h"
#include "engine/cli/command_line.h"
#include "engine/platform/platform_host.h"
#include "engine/platform/screenshot_recorder.h"
#include "gameplay/common/powerup_stats.h"

namespace Ombrel::App {

namespace {
// A headless match without --frames stops after this much game time (a stuck run ends).
constexpr int kHeadlessFrameLimit = 60 * 60 * 30;
}  // namespace

void AddMatchFlags(engine::cli::CommandLine& app, MatchEntryOptions& o) {
    app.AddFlag("--match", o.enabled, "Play one match over a default progress (development)");
    app.AddOption("--stage", o.stage, "--match: the progress's stage (0-based)").NonNegative();
    app.AddOption("--gun", o.gun, "--match: weapon id");
    app.AddOption("--character", o.character, "--match: character id");
    // RunMatch uses the parsed mode without a test, so a name added to this list must also be
    // known to ParseModeId.
    app.AddOption("--mode", o.mode, "--match: regular, endless, challenge or emergency")
        .OneOf({"regular", "endless", "challenge", "emergency"});
    app.AddFlag("--autoplay", o.autoplay, "--match: the automatic aim plays");
    app.AddOption("--seed", o.seed,
                  "--match --autoplay: seed of the aim and the waves' encounters");
    // Both values arrive as strings because a number and a folder share one option; RunMatch turns
    // the first into a number.
    app.AddOption("--screenshot-every", o.screenshotEvery,
                  "--match: write a PNG every N frames into DIR")
        .Expected(2)
        .TypeName("N DIR");
    app.AddOption("--orbs", o.orbs, "--match: orbs in the wallet (the backups cost orbs)")
        .NonNegative();
    app.AddOption("--screenshot-powerups", o.screenshotPowerups,
                  "--match: a PNG of each powerup's first run, mid-effect, into DIR")
        .TypeName("DIR");
}

namespace {

// Seconds after a powerup starts when its effect is in full swing.
float MidEffectSeconds(const std::string& powerup) {
    // Looks for a part of the name, and the first hit wins; a name with none of these parts gets
    // the 0.9 seconds at the end.
    if (powerup.find("bomber") != std::string::npos)
        return 1.25f;  // the pass, then the first bombs
    if (powerup.find("freeze") != std::string::npos)
        return 1.1f;  // the breeze is by, the frost on the pieces
    if (powerup.find("rockets") != std::string::npos)
        return 0.75f;
    if (powerup.find("blob") != std::string::npos)
        return 0.8f;  // landed, the goo poisoning its neighbours
    return 0.9f;
}

// Pictures each powerup once, a moment after its first run starts.
class PowerupShots {
public:
    // Keeps a reference to the root, so it must not outlive it; RunMatch declares it after the
    // root.
    PowerupShots(GameRoot& root, std::filesystem::path folder)
        : _root(root), _folder(std::move(folder)) {}

    // To be called after every frame. It first gives each newly run powerup a due frame, then
    // takes the pictures that are due. A freeze first seen at frame 600 is due 1.1 seconds later,
    // near frame 666 at 60 frames a second.
    void AfterFrame(int frame) {
        for (const auto& [name, runs] : Gameplay::PowerupStats::Of(_root.Scene()).runs)
            if (runs > 0 && !_planned.count(name)) {
                // The run counts stay above zero after the first run, so this set is what keeps a
                // powerup from being planned again.
                _planned.insert(name);
                _due.push_back({name, frame + static_cast<int>(MidEffectSeconds(name) /
                                                               GameRoot::kVirtualFrameSeconds)});
            }
        for (auto it = _due.begin(); it != _due.end();) {
            if (it->second > frame) {
                ++it;
                continue;
            }
            const std::filesystem::path file = _folder / ("match-" + it->first + ".png");
            // Without a host there is nothing to picture. The entry is dropped below either way,
            // so a failed save is not tried again and is missing from Saved().
            if (_root.Host() && _root.Host()->GetRenderer().SaveScreenshot(file))
                _saved.push_back(file);
            it = _due.erase(it);
        }
    }
    const std::vector<std::filesystem::path>& Saved() const { return _saved; }

private:
    GameRoot& _root;
    std::filesystem::path _folder;
    std::set<std::string> _planned;
    // A powerup's name and the frame its picture is due.
    std::vector<std::pair<std::string, int>> _due;
    std::vector<std::filesystem::path> _saved;
};

}  // namespace

// Returns 2 for an argument that cannot be used, 1 when the root or the save fails, and 0 once the
// summary is printed, even for a match cut off by the frame limit.
int RunMatch(const MatchEntryOptions& match, const Controllers::LaunchOptions& launch) {
    int every = 0;
    std::filesystem::path folder;
    if (!match.screenshotEvery.empty()) {
        // stoi throws for text that is no number and for one too large for an int; both become 0
        // and share the error message with zero and negative values.
        try {
            every = std::stoi(match.screenshotEvery[0]);
        } catch (const std::exception&) {
            every = 0;
        }
        if (every <= 0) {
            std::fprintf(stderr,
                         "bounce-bastion: --screenshot-every: N must be a positive number\n");
            return 2;
        }
        folder = match.screenshotEvery[1];
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "bounce-bastion: --screenshot-every: cannot create %s: %s\n",
                         folder.string().c_str(), error.message().c_str());
            return 2;
        }
    }
    const bool headless = launch.headless;
    if (headless && !match.autoplay)
        std::fprintf(stderr,
                     "bounce-bastion: --match --headless without --autoplay: nobody aims\n");

    MatchStart start;
    start.stage = match.stage;
    start.gun = match.gun;
    start.character = match.character;
    start.mode = *Gameplay::ParseModeId(match.mode);
    start.orbs = match.orbs;

    // The match's progress never touches the player's own save: it lives in a fresh folder.
    std::error_code error;
    // With a data folder given, the progress goes into its "match" subfolder and is kept
    // afterwards. Otherwise it goes into a temporary folder named by process id, which is deleted
    // at the end.
    const std::filesystem::path data =
        launch.dataDir ? *launch.dataDir / "match"
                       : std::filesystem::temp_directory_path() /
                             ("bounce-bastion-match-" + std::to_string(::getpid()));
    // Clears an earlier match's progress, so two runs with the same arguments start from the same
    // save.
    std::filesystem::remove_all(data, error);
    std::filesystem::create_directories(data, error);

    const bool pictures = every > 0 || !match.screenshotPowerups.empty();
    if (!match.screenshotPowerups.empty()) {
        std::filesystem::create_directories(match.screenshotPowerups, error);
        if (error) {
            std::fprintf(stderr, "bounce-bastion: --screenshot-powerups: cannot create %s: %s\n",
                         match.screenshotPowerups.c_str(), error.message().c_str());
            return 2;
        }
    }
    // Without --headless there is a window. A headless run draws offscreen if pictures are asked
    // for, as they need a renderer, and otherwise has no display at all.
    const DisplayKind display = !headless  ? DisplayKind::Window
                                : pictures ? DisplayKind::Offscreen
                                           : DisplayKind::None;
    GameRootOptions o = MatchRootOptions(launch, data, display, match.autoplay, match.seed);
    // Seeded before the root is built, so random draws made while building it repeat too. It is
    // declared outside the try block, so it also outlasts the root.
    std::optional<ScopedMatchSeed> seeded;
    if (match.autoplay)
        seeded.emplace(match.seed);

    Gameplay::MatchSummary summary;
    try {
        GameRoot root(o);
        // Names can be checked only now, as the config comes from the root; a wrong one ends the
        // run before any progress is written.
        if (auto problem = CheckMatchStart(*root.DesignerConfig(), start); !problem.empty()) {
            std::fprintf(stderr, "bounce-bastion: --match: %s\n", problem.c_str());
            return 2;
        }
        // Has to come before PlayMatch, whose first frame starts the game from this save.
        WriteMatchProgress(start);
        std::optional<engine::ScreenshotRecorder> shots;
        if (root.Host() && every > 0) {
            engine::ScreenshotPlan plan;
            plan.folder = folder;
            plan.every = every;
            plan.prefix = "match";
            shots.emplace(root.Host()->GetRenderer(), plan);
            root.Host()->onFrameDrawn = [&shots] { shots->OnFrameDrawn(); };
        }
        // An explicit frame count wins. Otherwise a headless run gets 60 * 60 * 30 = 108,000
        // frames, half an hour of game time, and a window has in effect no limit.
        const int limit = launch.frames ? *launch.frames
                          : headless    ? kHeadlessFrameLimit
                                        : std::numeric_limits<int>::max();
        std::optional<PowerupShots> powerupShots;
        if (!match.screenshotPowerups.empty())
            powerupShots.emplace(root, match.screenshotPowerups);
        summary = PlayMatch(root, start, limit, [&powerupShots](int frame) {
            if (powerupShots)
                powerupShots->AfterFrame(frame);
        });
        // Picture counts go to stderr, so that this function's one line on stdout is the JSON
        // summary.
        if (powerupShots)
            std::fprintf(stderr, "bounce-bastion: wrote %d powerup screenshots to %s\n",
                         static_cast<int>(powerupShots->Saved().size()),
                         match.screenshotPowerups.c_str());
        if (shots) {
            std::fprintf(stderr, "bounce-bastion: wrote %d screenshots to %s\n",
                         static_cast<int>(shots->Saved().size()), folder.string().c_str());
            // The callback refers to `shots`, which is destroyed before the root, so it is taken
            // off while both still exist.
            root.Host()->onFrameDrawn = {};
        }
    } catch (const GameRootError& e) {
        std::fprintf(stderr, "bounce-bastion: %s\n", e.what());
        return 1;
    }
    if (!launch.dataDir)
        std::filesystem::remove_all(data, error);
    std::printf("%s\n", summary.ToJson().c_str());
    return 0;
}

}  // namespace Ombrel::App
