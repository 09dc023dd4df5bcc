// frame_pacer.h -- holds a window's frames to the target rate when vsync does not
// (vsync off, or a display faster than the target). Headless runs never wait.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kDefaultFrameRate = 60;

class FramePacer {
public:
    // -1 or 0 means as fast as possible.
    void SetTargetFrameRate(int fps) { _target = fps; }
    int TargetFrameRate() const { return _target; }
    // Sleeps until the next frame is due; call once per frame after presenting.
    void Wait();

private:
    int _target = kDefaultFrameRate;
    std::uint64_t _next = 0;  // performance counter ticks
};

}  // namespace engine
