// week_key.h -- the key of a leaderboard week: the calendar year followed by the week number
// (weeks start on Monday; week 1 is the first with four days in the year). Early January days
// before week 1 carry the previous year's last week number with the current year; late
// December days keep counting (52, 53) and are never week 1. 29 January 2024 gives "20245",
// 1 January 2021 gives "202153".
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
