// codec_bench.cpp -- encodes and decodes the rich save with our codec; before that, our C# peer
// times BinaryFormatter on the same graph (read from our file), and each of our benchmarks
// reports how many times faster it is ("x_BinaryFormatter").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "save/nrbf/save_codec.h"
#include "tests/save/support/child_process.h"
#include "tests/save/support/save_cases.h"

namespace {

using namespace Ombrel::Model::SaveFile;

struct PeerTimes {
    double write = 0;  // ns per operation; 0 when the peer did not run
    double read = 0;
    double roundTrip = 0;
};
PeerTimes gPeer;

[[maybe_unused]] double Field(const std::string& output, const std::string& name) {
    std::size_t at = output.find(name + "=");
    return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + name.size() + 1);
}

void TimePeer() {
#ifdef BB_SAVE_PEER_CURRENT
    const auto file = std::filesystem::temp_directory_path() / "bb-save-bench-rich.save";
    const auto bytes = EncodeSave(*SaveTest::RichCase());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    SaveTest::ProcessResult r =
        SaveTest::RunProcess({BB_SAVE_MONO, BB_SAVE_PEER_CURRENT, "bench", file.string(), "3000"});
    std::filesystem::remove(file);
    if (r.exitCode != 0) {
        std::fprintf(stderr, "BinaryFormatter timing failed: %s\n", r.output.c_str());
        return;
    }
    gPeer = {Field(r.output, "ns_per_write"), Field(r.output, "ns_per_read"),
             Field(r.output, "ns_per_round_trip")};
    std::printf(
        "BinaryFormatter (Mono), rich save of %zu bytes: write %.0f ns, read %.0f ns, "
        "round trip %.0f ns\n",
        bytes.size(), gPeer.write, gPeer.read, gPeer.roundTrip);
#else
    std::printf("BinaryFormatter timing skipped: mono/mcs were not found at configure time\n");
#endif
}

// Runs `op` per iteration and sets the ratio to the peer's time for the same operation.
template <typename Op>
void Measure(benchmark::State& state, double peerNs, Op op) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        op();
    const double ours =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    if (peerNs > 0)
        state.counters["x_BinaryFormatter"] = peerNs / ours;
}

void BM_SaveEncode(benchmark::State& state) {
    const auto save = SaveTest::RichCase();
    Measure(state, gPeer.write, [&] { benchmark::DoNotOptimize(EncodeSave(*save)); });
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
    const auto bytes = EncodeSave(*SaveTest::RichCase());
    Measure(state, gPeer.read, [&] { benchmark::DoNotOptimize(DecodeSave(bytes)); });
}
BENCHMARK(BM_SaveDecode);

void BM_SaveRoundTrip(benchmark::State& state) {
    const auto save = SaveTest::RichCase();
    Measure(state, gPeer.roundTrip,
            [&] { benchmark::DoNotOptimize(DecodeSave(EncodeSave(*save))); });
}
BENCHMARK(BM_SaveRoundTrip);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimePeer();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
