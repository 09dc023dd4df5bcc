// last_spin_text.h -- the time of the last spin as the stored settings keep it.
//
// Written in one fixed form whatever the device's language or region:
// "yyyy-MM-ddTHH:mm:ss" in local time. Older copies of the game wrote the device's own date
// format; those read too: "M/d/yyyy h:mm:ss AM|PM" (US English), "dd/MM/yyyy HH:mm:ss" and
// "dd.MM.yyyy HH:mm:ss" (day first), "MM/dd/yyyy HH:mm:ss" (invariant) and
// "yyyy/MM/dd HH:mm:ss". Where day and month could trade places, the reading that is not
// after `now` and lies closest to it wins: the more recent spin, so a misread text never
// frees the wheel early.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/progress/date_time.h"

namespace Ombrel::Model::Gameplay {

std::string FormatLastSpin(SaveFile::DateTime localTime);

// Nothing for a text no known form reads (or a date that does not exist).
std::optional<SaveFile::DateTime> ParseLastSpin(std::string_view text, SaveFile::DateTime now);

// Local-kind ticks of a calendar date and time; nothing when out of range.
std::optional<SaveFile::DateTime> LocalDateTime(int year, int month, int day, int hour, int minute,
                                                int second);

}  // namespace Ombrel::Model::Gameplay
