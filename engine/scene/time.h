// time.h -- the scene's clocks as seen by game code: game time (scaled by the global
// time scale; 0 pauses it), unscaled time, the fixed step and the frame count.
#pragma once

#include <cstdint>

namespace engine {

namespace time_defaults {
constexpr float kFixedDelta = 1.0f / 50.0f;
// A frame longer than this counts as this long in game time (after a stall, a debugger
// break), so fixed steps do not pile up.
constexpr float kMaximumDelta = 1.0f / 3.0f;
}  // namespace time_defaults

class Time {
public:
    // Seconds of game time of this frame; the fixed step while fixed updates run.
    float DeltaTime() const { return _inFixedStep ? _fixedDelta : _delta; }
    // Real seconds of this frame, whatever the time scale.
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    // Game time at the start of this frame (at the current fixed step inside fixed updates).
    float ScaledTime() const { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
    // Real seconds since the scene's first frame (the same as unscaled time here: both
    // follow the clock that drives the frames).
    float RealtimeSinceStartup() const { return static_cast<float>(_unscaledTime); }
    float FixedDeltaTime() const { return _fixedDelta; }
    float FixedTime() const { return static_cast<float>(_fixedTime); }
    // Frames completed so far; 0 during the first frame.
    std::int64_t FrameCount() const { return _frameCount; }
    std::int64_t FixedStepCount() const { return _fixedStepCount; }
    bool InFixedStep() const { return _inFixedStep; }

    float TimeScale() const { return _timeScale; }
    // Negative scales are refused (clamped to 0).
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    // Seconds per fixed step (default 1/50); values below 1 ms are refused.
    void SetFixedDeltaTime(float seconds);
    float MaximumDeltaTime() const { return _maximumDelta; }
    void SetMaximumDeltaTime(float seconds) { _maximumDelta = seconds; }

    // Precise values for the engine's own bookkeeping.
    double ScaledTimePrecise() const { return _time; }
    double UnscaledTimePrecise() const { return _unscaledTime; }

private:
    friend class Scene;
    float _delta = 0.0f;
    float _unscaledDelta = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedTime = 0.0;
    double _fixedAccumulator = 0.0;
    float _fixedDelta = time_defaults::kFixedDelta;
    float _maximumDelta = time_defaults::kMaximumDelta;
    float _timeScale = 1.0f;
    std::int64_t _frameCount = 0;
    std::int64_t _fixedStepCount = 0;
    bool _inFixedStep = false;
};

}  // namespace engine
