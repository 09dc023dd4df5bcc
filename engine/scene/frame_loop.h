// frame_loop.h -- runs a scene's frames from a clock: at a target frame rate on the
// real clock, or N frames of a fixed length on a virtual clock.
//
//   engine::VirtualClock clock;
//   engine::FrameLoop loop(scene, clock);
//   loop.StepFrames(120, 1.0 / 60.0);   // two seconds, deterministic
#pragma once

#include <functional>

#include "engine/scene/clock.h"
#include "engine/scene/scene.h"

namespace engine {

constexpr int kDefaultTargetFrameRate = 60;

class FrameLoop {
public:
    FrameLoop(Scene& scene, Clock& clock);

    // Frames per second the loop paces itself to; 0 or less runs as fast as it can.
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return _targetFrameRate; }

    // Waits for the frame's turn (on the real clock), then runs one frame of the time
    // that passed since the previous one.
    void RunFrame();
    // Runs frames until `keepRunning` answers false or Quit() is called.
    void Run(const std::function<bool()>& keepRunning = {});
    void Quit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    // Virtual clock only: advances it by `seconds` and runs one frame of exactly that.
    void StepFrame(double seconds);
    void StepFrames(int count, double seconds);
    // Steps frames of `frameSeconds` until `seconds` have passed (the last one shorter).
    void StepSeconds(double seconds, double frameSeconds);

private:
    Scene& _scene;
    Clock& _clock;
    double _lastFrame = 0.0;
    double _nextFrame = 0.0;
    int _targetFrameRate = kDefaultTargetFrameRate;
    bool _quit = false;
};

}  // namespace engine
