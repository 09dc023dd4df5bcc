// quiet_bench_main.h -- the benches' main: the game's log lines are still made (the game makes
// them as it runs), only errors are shown.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/core/log.h"

namespace Ombrel::App::Bench {

inline int RunQuietly(int argc, char** argv) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace Ombrel::App::Bench
