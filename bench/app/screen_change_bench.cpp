// screen_change_bench.cpp -- the worst frame of every screen change of the real game, drawn
// offscreen at 720 x 1480 on the virtual clock: a returning player's start (the splash, then
// the hub), then two rounds of hub -> stage card -> match -> victory -> hub. A match plays a few
// seconds of automatic aim before its last wave is won at once, so the bench spends its time on
// the changes, not in play.
//
// Counters (milliseconds of one frame's wall time): "N:FROM>TO" is the worst of the frame in
// which the machine changed from FROM to TO and the 30 frames after it (the new screen's first
// draws and intros); "start" is the worst of the first frame (the game and its splash are built)
// and the splash's first 30 frames. "peakMB" is the process's peak resident memory over the run.
// BB_BENCH_SHOW_SLOW_FRAMES=1 lists every frame over 20 ms with its profile on stderr.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/game_root.h"
#include "app/match_run.h"
#include "app/shell/main_machine_msm.h"
#include "bench/app/process_memory.h"
#include "bench/app/quiet_bench_main.h"
#include "engine/platform/platform_host.h"
#include "engine/render/image_cache.h"
#include "gameplay/match/game_controller.h"
#include "screens/playing/play_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "screens/victory/victory_view.h"

namespace {

using Ombrel::App::DisplayKind;
using Ombrel::App::GameRoot;
using Ombrel::Controllers::MainMachine::MainMachineState;

constexpr int kFramesAfterChange = 30;
constexpr int kPlayFrames = 240;    // automatic aim before the stage is won
constexpr int kVictoryFrames = 90;  // the payout's count-up before Collect
constexpr int kPressEvery = 30;     // the hub's play button, while it opens
constexpr int kRounds = 2;
constexpr int kFrameLimit = 60 * 60 * 3;
constexpr double kSlowFrameMs = 20.0;

struct Change {
    explicit Change(std::string n) : name(std::move(n)) {}
    std::string name;
    double worstMs = 0.0;
    int framesLeft = kFramesAfterChange;
    std::vector<double> frames;  // the window's frame times
};

struct Journey {
    std::vector<Change> changes;
    double imagesMB = 0.0;
    double residentMB = 0.0;
};

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

std::filesystem::path FreshFolder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("bb-screen-change-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

bool Is(const GameRoot& root, MainMachineState state) {
    return root.Machine() && root.Machine()->CurrentStateId() == static_cast<int>(state);
}

// Plays the journey once; the changes in the order they happened.
Journey PlayJourney() {
    const auto folder = FreshFolder();
    Ombrel::App::ScopedMatchSeed seeded(7);
    Ombrel::App::GameRootOptions o =
        Ombrel::App::MatchRootOptions({}, folder, DisplayKind::Offscreen, true, 7);
    o.windowWidth = 720;
    o.windowHeight = 1480;
    Journey journey;
    std::vector<Change>& changes = journey.changes;
    changes.emplace_back("start");
    {
        GameRoot root(o);
        Ombrel::App::MatchStart start;
        start.stage = 1;
        Ombrel::App::WriteMatchProgress(start);
        std::string state = "none";
        int inState = 0, hubs = 0;
        bool won = false, collected = false;
        const char* show = std::getenv("BB_BENCH_SHOW_SLOW_FRAMES");
        const bool showSlow = show && *show == '1';
        while (root.Frames() < kFrameLimit && !root.QuitRequested()) {
            const auto before = std::chrono::steady_clock::now();
            root.Frame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                    .count();
            auto* machine = root.Machine();
            const std::string now =
                machine ? machine->StateName(machine->CurrentStateId()) : std::string("none");
            if (now != state) {
                if (state != "none") {
                    char index[8];
                    std::snprintf(index, sizeof index, "%02zu:", changes.size());
                    changes.emplace_back(index + state + ">" + now);
                }
                state = now;
                inState = 0;
                won = collected = false;
                hubs += Is(root, MainMachineState::UPGRADE);
            }
            ++inState;
            Change& last = changes.back();
            if (showSlow && ms > kSlowFrameMs)
                std::fprintf(stderr, "frame %d (%s, %d in state): %.1f ms; %s\n", root.Frames(),
                             state.c_str(), inState, ms, root.Scene().Profile().Summary(8).c_str());
            if (last.framesLeft > 0) {
                last.worstMs = std::max(last.worstMs, ms);
                last.frames.push_back(ms);
                // The start lasts until the splash is up; the others a fixed number of frames.
                if (last.name != "start" || state != "none")
                    --last.framesLeft;
            }
            if (hubs > kRounds && inState > kFramesAfterChange)
                break;
            if (Is(root, MainMachineState::UPGRADE) && hubs <= kRounds &&
                inState % kPressEvery == 0) {
                if (Ombrel::App::AnswerHubPopups(root.Scene()))
                    continue;
                if (auto* hub = root.Scene().FindObjectOfType<Ombrel::UI::UpgradeView>())
                    if (auto* play = hub->PlayButton.Get())
                        play->onClick.Invoke();
            } else if (Is(root, MainMachineState::PLAYING) && inState >= kPlayFrames && !won) {
                if (auto* view = root.Scene().FindObjectOfType<Ombrel::UI::PlayView>())
                    if (auto* gc = view->GameController.Get()) {
                        gc->DebugNextStage();
                        won = true;
                    }
            } else if (Is(root, MainMachineState::VICTORY) && inState >= kVictoryFrames &&
                       !collected) {
                if (auto* view = root.Scene().FindObjectOfType<Ombrel::UI::VictoryView>())
                    if (auto* collect = view->InterstitialAdButton.Get()) {
                        collect->onClick.Invoke();
                        collected = true;
                    }
            }
        }
        journey.residentMB = Ombrel::App::Bench::ResidentMegabytes();
        if (root.Host())
            journey.imagesMB =
                static_cast<double>(root.Host()->GetImages().Bytes()) / (1024.0 * 1024.0);
    }
    std::filesystem::remove_all(folder);
    return journey;
}

void BM_ScreenChanges(benchmark::State& state) {
    Journey journey;
    Ombrel::App::Bench::ResetPeakResident();
    for (auto _ : state)
        journey = PlayJourney();
    const std::vector<Change>& changes = journey.changes;
    double worstAfterFirst = 0.0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        state.counters[changes[i].name] = changes[i].worstMs;
        state.counters[changes[i].name + ":median"] = Median(changes[i].frames);
        // The first screen (the splash's way out) may still load; every later one may not.
        if (i >= 2)
            worstAfterFirst = std::max(worstAfterFirst, changes[i].worstMs);
    }
    state.counters["worstAfterFirst"] = worstAfterFirst;
    state.counters["peakMB"] = Ombrel::App::Bench::PeakResidentMegabytes();
    state.counters["imagesMB"] = journey.imagesMB;
    state.counters["residentMB"] = journey.residentMB;
}
BENCHMARK(BM_ScreenChanges)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return Ombrel::App::Bench::RunQuietly(argc, argv);
}
