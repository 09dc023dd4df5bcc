// frame_pacer.cpp -- sleep-based frame pacing.
#include "engine/platform/frame_pacer.h"

#include <SDL.h>

namespace engine {

// Waits until a deadline that moves on by one fixed period per call, so a slightly late frame
// shortens the next wait and does not shift the whole schedule.
void FramePacer::Wait() {
    if (_target <= 0)
        return;
    std::uint64_t freq = SDL_GetPerformanceFrequency();
    std::uint64_t period = freq / static_cast<std::uint64_t>(_target);
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (_next == 0 || now > _next + period)
        _next = now;  // first frame, or far behind: resync
    _next += period;
    while (true) {
        now = SDL_GetPerformanceCounter();
        if (now >= _next)
            return;
        std::uint64_t ms = (_next - now) * 1000 / freq;
        // Sleeps one millisecond short because SDL_Delay can overrun; the remainder is spent
        // yielding with zero delays until the deadline.
        if (ms > 1) {
            SDL_Delay(static_cast<Uint32>(ms - 1));
        } else {
            SDL_Delay(0);
        }
    }
}

}  // namespace engine
