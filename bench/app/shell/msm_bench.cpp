// msm_bench.cpp -- what the main machine costs a frame: the per-frame passes over the
// in-match state, the moves between playing and paused, and a message to ten handlers
// beside ten plain calls of the same callbacks.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "app/shell/main_machine_msm.h"
#include "engine/core/log.h"
#include "tests/app/shell/main_state_fakes.h"

namespace {

using Ombrel::Controllers::MainMachine::MainMachineMsm;
using Ombrel::Controllers::MainMachine::MainMachineState;

struct Ping {
    int n = 0;
};

void BM_FramePassesInPlaying(benchmark::State& state) {
    MainMachineMsm machine({}, Ombrel::Controllers::MainMachine::testing::AllFakes());
    machine.ChangeState(MainMachineState::PLAYING);
    for (auto _ : state) {
        machine.Update();
        machine.PostUpdate();
    }
}
BENCHMARK(BM_FramePassesInPlaying);

void BM_PlayingToPausedAndBack(benchmark::State& state) {
    MainMachineMsm machine({}, Ombrel::Controllers::MainMachine::testing::AllFakes());
    machine.ChangeState(MainMachineState::PLAYING);
    for (auto _ : state) {
        machine.ChangeState(MainMachineState::PAUSED);
        machine.ChangeState(MainMachineState::PLAYING);
        machine.Update();  // frees the exited behaviours, as a frame does
    }
}
BENCHMARK(BM_PlayingToPausedAndBack);

void BM_SendMessageToTenHandlers(benchmark::State& state) {
    MainMachineMsm machine;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        machine.AddMessageHandler<Ping>([&sum](const Ping& p) { sum += p.n; });
    for (auto _ : state) {
        machine.SendMessage(Ping{1});
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SendMessageToTenHandlers);

void BM_TenPlainCallbacks(benchmark::State& state) {
    int sum = 0;
    std::vector<std::function<void(const Ping&)>> handlers;
    for (int i = 0; i < 10; ++i)
        handlers.emplace_back([&sum](const Ping& p) { sum += p.n; });
    for (auto _ : state) {
        const Ping p{1};
        for (auto& h : handlers)
            h(p);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TenPlainCallbacks);

}  // namespace

int main(int argc, char** argv) {
    // The state-change lines are still made (the game logs them); only not shown.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
