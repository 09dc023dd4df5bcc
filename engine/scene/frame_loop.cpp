// frame_loop.cpp -- pacing frames.
#include "engine/scene/frame_loop.h"

#include "engine/core/log.h"

namespace engine {

// Turns clock readings into frame lengths and hands each one to the scene. RunFrame waits for a
// scheduled time and measures what really passed, while the Step methods move a virtual clock by
// hand. Both share _lastFrame, so a delta starts where the previous frame began.
FrameLoop::FrameLoop(Scene& scene, Clock& clock) : _scene(scene), _clock(clock) {
    _lastFrame = _clock.Now();
    _nextFrame = _lastFrame;
}

void FrameLoop::RunFrame() {
    if (_targetFrameRate > 0) {
        double period = 1.0 / _targetFrameRate;
        _nextFrame += period;
        double now = _clock.Now();
        // At 60 frames per second the period is about 16.7 ms. Up to one period late, the schedule
        // stands and the next wait is shorter.
        if (_nextFrame < now - period)
            _nextFrame = now;  // fell behind: do not race to catch up
        _clock.SleepUntil(_nextFrame);
    }
    double now = _clock.Now();
    double delta = now - _lastFrame;
    _lastFrame = now;
    _scene.AdvanceFrame(delta);
}

void FrameLoop::Run(const std::function<bool()>& keepRunning) {
    while (!_quit && (!keepRunning || keepRunning()))
        RunFrame();
}

void FrameLoop::StepFrame(double seconds) {
    auto* virtualClock = dynamic_cast<VirtualClock*>(&_clock);
    if (!virtualClock) {
        Log::Error("FrameLoop::StepFrame needs a VirtualClock");
        return;
    }
    virtualClock->Advance(seconds);
    double now = _clock.Now();
    double delta = now - _lastFrame;
    _lastFrame = now;
    _nextFrame = now;
    _scene.AdvanceFrame(delta);
}

void FrameLoop::StepFrames(int count, double seconds) {
    for (int i = 0; i < count; ++i)
        StepFrame(seconds);
}

void FrameLoop::StepSeconds(double seconds, double frameSeconds) {
    if (frameSeconds <= 0)
        return;
    double left = seconds;
    // The tolerance keeps rounding leftovers from becoming an extra tiny frame. 0.25 s in 0.1 s
    // frames runs 0.1, 0.1 and 0.05.
    while (left > 1e-9) {
        double step = left < frameSeconds ? left : frameSeconds;
        StepFrame(step);
        left -= step;
    }
}

}  // namespace engine
