// spin_cooldown.h -- whether the free spin is due, and the wait left when it is not.
//
// The wait runs `frequencyHours` from the last stop of the wheel. A clock moved backwards
// never shortens it: a last spin that lies after `now` counts as a spin made now, and the
// caller stores that time in its place, so the wait is at most one full period from then and
// the wheel is never locked for longer. Times are compared in UTC, so a daylight-saving
// change does not move the wait either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/progress/date_time.h"

namespace Ombrel::Model::Gameplay {

struct SpinCooldown {
    bool available = true;
    std::int64_t remainingTicks = 0;  // 0 when available
    // Set when the stored last spin lay in the future: the time to store instead.
    std::optional<SaveFile::DateTime> restoreLastSpin;

    // No stored spin counts as one a day ago.
    static SpinCooldown Check(std::optional<SaveFile::DateTime> lastSpin, SaveFile::DateTime now,
                              int frequencyHours);
};

// "HH:mm:ss" from the hours, minutes and seconds parts of a span (whole days dropped).
std::string FormatRemaining(std::int64_t ticks);

}  // namespace Ombrel::Model::Gameplay
