// week_key.h -- the key of a leaderboard week: the week's year followed by its number (weeks
// start on Monday; week 1 is the first with four days in the year; a week belongs to the year
// holding its Thursday). All seven days of a week share one key, also across New Year:
// 31 December 2026 and 1 January 2027 both give "202653". 29 January 2024 gives "20245".
#pragma once

#include <cstdint>
#include <string>

namespace Ombrel::Model::Leaderboard {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
};

std::string WeekKey(const CivilDate& date);

// The civil date of a count of days since 1970-01-01 (negative before).
CivilDate DateFromDays(std::int64_t daysSinceEpoch);
std::int64_t DaysFromDate(const CivilDate& date);

}  // namespace Ombrel::Model::Leaderboard
