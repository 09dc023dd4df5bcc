// tick_counter.cpp -- the process's millisecond tick counter.
#include "model/gameplay/tick_counter.h"

#include <chrono>

namespace Ombrel::Model::Gameplay {
namespace {

// A function-local static is built on first use, so a source can be installed even during static
// initialisation.
TickCounter::Source& Installed() {
    static TickCounter::Source source;
    return source;
}

// The origin is fixed by the first call and kept, so counts are measured from that moment.
std::chrono::steady_clock::time_point Start() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

}  // namespace

std::int32_t TickCounter::Milliseconds() {
    if (Installed())
        return Installed()();
    auto elapsed = std::chrono::steady_clock::now() - Start();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Keeps the low 32 bits: after 2147483647 ms, about 24.9 days, the value turns negative.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));  // wraps like a tick count
}

void TickCounter::SetSource(Source source) {
    Installed() = std::move(source);
}

}  // namespace Ombrel::Model::Gameplay
