// clock.h -- the server's wall clock, injectable so tests can cross a week boundary.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Bastion::Server {

// Milliseconds since 1970-01-01 UTC.
using WallClock = std::function<std::int64_t()>;

inline std::int64_t SystemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace Bastion::Server
