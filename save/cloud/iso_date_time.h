// iso_date_time.h -- date-times as ISO 8601 text, keeping their kind: UTC ends in "Z", local
// carries this machine's offset ("+01:00"), unspecified has no suffix. Fractions of a second
// keep up to seven digits, trailing zeros dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/progress/date_time.h"

namespace Ombrel::Model::SaveFile {

std::string FormatIso8601(DateTime value);

// Accepts yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm|-hh:mm]. A text with this zone's offset at that
// reading reads back as exactly that local time; one with another offset becomes the same instant
// in local time (pinned to the range at its ends). Nothing for anything else or a bad date.
std::optional<DateTime> ParseIso8601(std::string_view text);

}  // namespace Ombrel::Model::SaveFile
