// windowed_frame_bench.cpp -- a late stage of the real game in a window (run it under Xvfb
// where there is no desktop): a returning player at stage 21 goes from the hub into the match,
// the automatic aim plays, and 1,200 frames of the match are timed on the real clock at the
// game's own pace (60 frames a second).
//
// Counters, milliseconds: "interval*" is the time from one frame's start to the next (what the
// player sees; 16.7 when the frame rate holds), "work*" the frame's own CPU time without the
// wait for its turn; each as the median, the 99th percentile and the maximum. "residentMB"
// and "peakMB" are the process's memory at the end and at its peak during the run, "imagesMB"
// the decoded art the image cache holds at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_root.h"
#include "app/match_run.h"
#include "app/shell/main_machine_msm.h"
#include "bench/app/process_memory.h"
#include "bench/app/quiet_bench_main.h"
#include "engine/platform/platform_host.h"
#include "engine/render/image_cache.h"
#include "screens/upgrade/upgrade_view.h"

namespace {

using Ombrel::App::DisplayKind;
using Ombrel::App::GameRoot;
using Ombrel::Controllers::MainMachine::MainMachineState;

constexpr int kStage = 20;  // 0-based
constexpr int kWarmFrames = 120;
constexpr int kTimedFrames = 1200;
constexpr int kPressEvery = 30;
constexpr int kFrameLimit = 60 * 60 * 2;

struct Spread {
    double median = 0.0, p99 = 0.0, max = 0.0;
};

Spread SpreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    auto at = [&values](double q) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
    };
    return {at(0.5), at(0.99), values.back()};
}

void BM_WindowedLateMatch(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<double> intervals, work;
    double resident = 0.0, images = 0.0;
    Ombrel::App::Bench::ResetPeakResident();
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("bb-windowed-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Ombrel::App::ScopedMatchSeed seeded(7);
        auto o = Ombrel::App::MatchRootOptions({}, folder, DisplayKind::Window, true, 7);
        o.windowWidth = width;
        o.windowHeight = height;
        GameRoot root(o);
        Ombrel::App::MatchStart start;
        start.stage = kStage;
        Ombrel::App::WriteMatchProgress(start);
        int inHub = 0, playing = 0;
        auto last = std::chrono::steady_clock::now();
        while (root.Frames() < kFrameLimit && !root.QuitRequested() &&
               static_cast<int>(intervals.size()) < kTimedFrames) {
            root.Frame();
            const auto now = std::chrono::steady_clock::now();
            const double interval = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            auto* machine = root.Machine();
            if (!machine)
                continue;
            const int id = machine->CurrentStateId();
            if (id == static_cast<int>(MainMachineState::UPGRADE) && ++inHub % kPressEvery == 0 &&
                !Ombrel::App::AnswerHubPopups(root.Scene())) {
                if (auto* hub = root.Scene().FindObjectOfType<Ombrel::UI::UpgradeView>())
                    if (auto* play = hub->PlayButton.Get())
                        play->onClick.Invoke();
            }
            if (id != static_cast<int>(MainMachineState::PLAYING) || ++playing <= kWarmFrames)
                continue;
            intervals.push_back(interval);
            work.push_back(root.Scene().Profile().TotalMilliseconds());
        }
        resident = Ombrel::App::Bench::ResidentMegabytes();
        if (root.Host())
            images = static_cast<double>(root.Host()->GetImages().Bytes()) / (1024.0 * 1024.0);
        std::filesystem::remove_all(folder);
    }
    const Spread i = SpreadOf(intervals), w = SpreadOf(work);
    state.counters["frames"] = static_cast<double>(intervals.size());
    state.counters["intervalMedian"] = i.median;
    state.counters["intervalP99"] = i.p99;
    state.counters["intervalMax"] = i.max;
    state.counters["workMedian"] = w.median;
    state.counters["workP99"] = w.p99;
    state.counters["workMax"] = w.max;
    state.counters["residentMB"] = resident;
    state.counters["imagesMB"] = images;
    state.counters["peakMB"] = Ombrel::App::Bench::PeakResidentMegabytes();
}
BENCHMARK(BM_WindowedLateMatch)->Args({720, 1480})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return Ombrel::App::Bench::RunQuietly(argc, argv);
}
