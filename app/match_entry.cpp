// match_entry.cpp -- one match from the command line, played by the real game.
#include "app/match_entry.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include <limits>

#include "app/match_run.h"
#include "engine/cli/command_line.h"
#include "engine/platform/platform_host.h"
#include "engine/platform/screenshot_recorder.h"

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
    app.AddOption("--mode", o.mode, "--match: regular, endless, challenge or emergency")
        .OneOf({"regular", "endless", "challenge", "emergency"});
    app.AddFlag("--autoplay", o.autoplay, "--match: the automatic aim plays");
    app.AddOption("--seed", o.seed,
                  "--match --autoplay: seed of the aim and the waves' encounters");
    app.AddOption("--screenshot-every", o.screenshotEvery,
                  "--match: write a PNG every N frames into DIR")
        .Expected(2)
        .TypeName("N DIR");
}

int RunMatch(const MatchEntryOptions& match, const Controllers::LaunchOptions& launch) {
    int every = 0;
    std::filesystem::path folder;
    if (!match.screenshotEvery.empty()) {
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

    // The match's progress never touches the player's own save: it lives in a fresh folder.
    std::error_code error;
    const std::filesystem::path data =
        launch.dataDir ? *launch.dataDir / "match"
                       : std::filesystem::temp_directory_path() /
                             ("bounce-bastion-match-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data, error);
    std::filesystem::create_directories(data, error);

    const DisplayKind display = !headless   ? DisplayKind::Window
                                : every > 0 ? DisplayKind::Offscreen
                                            : DisplayKind::None;
    GameRootOptions o = MatchRootOptions(launch, data, display, match.autoplay, match.seed);
    std::optional<ScopedMatchSeed> seeded;
    if (match.autoplay)
        seeded.emplace(match.seed);

    Gameplay::MatchSummary summary;
    try {
        GameRoot root(o);
        if (auto problem = CheckMatchStart(*root.DesignerConfig(), start); !problem.empty()) {
            std::fprintf(stderr, "bounce-bastion: --match: %s\n", problem.c_str());
            return 2;
        }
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
        const int limit = launch.frames ? *launch.frames
                          : headless    ? kHeadlessFrameLimit
                                        : std::numeric_limits<int>::max();
        summary = PlayMatch(root, start, limit);
        if (shots) {
            std::fprintf(stderr, "bounce-bastion: wrote %d screenshots to %s\n",
                         static_cast<int>(shots->Saved().size()), folder.string().c_str());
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
