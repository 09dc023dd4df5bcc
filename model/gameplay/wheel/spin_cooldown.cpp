// spin_cooldown.cpp -- the free spin's wait.
#include "model/gameplay/wheel/spin_cooldown.h"

#include <cstdio>

namespace Ombrel::Model::Gameplay {

using SaveFile::DateTime;
using SaveFile::DateTimeKind;

namespace {

// Only the Utc kind passes through unchanged; Local and Unspecified times both go through
// ToUniversalTime, which reads them as local wall-clock time.
std::int64_t UtcTicks(DateTime t) {
    return t.kind == DateTimeKind::Utc ? t.ticks : t.ToUniversalTime().ticks;
}

}  // namespace

SpinCooldown SpinCooldown::Check(std::optional<DateTime> lastSpin, DateTime now,
                                 int frequencyHours) {
    SpinCooldown result;
    // Widened to 64 bits before multiplying, since 24 hours is already 864,000,000,000 ticks. A
    // zero or negative frequency gives a period of 0, so the spin is due at once.
    const std::int64_t period = static_cast<std::int64_t>(frequencyHours > 0 ? frequencyHours : 0) *
                                3600 * DateTime::kTicksPerSecond;
    // Without a stored spin a 30-hour frequency still leaves 6 hours to wait, while 24 hours or
    // less is due.
    std::int64_t elapsed = lastSpin ? UtcTicks(now) - UtcTicks(*lastSpin) : DateTime::kTicksPerDay;
    if (elapsed < 0) {
        result.restoreLastSpin = now;
        elapsed = 0;
    }
    // A wait that has run exactly one period is over, so remainingTicks is above 0 whenever
    // available is false.
    if (elapsed >= period)
        return result;
    result.available = false;
    result.remainingTicks = period - elapsed;
    return result;
}

std::string FormatRemaining(std::int64_t ticks) {
    const std::int64_t seconds = ticks / DateTime::kTicksPerSecond;
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

}  // namespace Ombrel::Model::Gameplay
