// week_key.h -- the key of a leaderboard week: the week's year followed by its number (weeks
// start on Monday; week 1 is the first with four days in the year; a week belongs to the year
// holding its Thursday). All seven days of a week share one key, also across New Year:
// 31 December 2026 and 1 January 2027 both give "202653". 29 January 2024 gives "20245".
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/civil_date.h"

namespace Ombrel::Model::Leaderboard {

using engine::CivilDate;
using engine::DateFromDays;
using engine::DaysFromDate;

std::string WeekKey(const CivilDate& date);

}  // namespace Ombrel::Model::Leaderboard
