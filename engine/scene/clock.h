// clock.h -- what drives the frames: a real clock for the windowed game and a virtual
// clock that tests and headless runs advance by hand.
#pragma once

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made.
    virtual double Now() const = 0;
    // Blocks until Now() reaches `seconds` (the virtual clock jumps there).
    virtual void SleepUntil(double seconds) = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : _start(std::chrono::steady_clock::now()) {}
    double Now() const override;
    void SleepUntil(double seconds) override;

private:
    std::chrono::steady_clock::time_point _start;
};

class VirtualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void SleepUntil(double seconds) override {
        if (seconds > _now)
            _now = seconds;
    }
    void Advance(double seconds) {
        if (seconds > 0)
            _now += seconds;
    }

private:
    double _now = 0.0;
};

}  // namespace engine
