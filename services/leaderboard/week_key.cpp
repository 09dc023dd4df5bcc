// week_key.cpp -- week numbers by the first-four-day rule with Monday first.
#include "services/leaderboard/week_key.h"

namespace Ombrel::Model::Leaderboard {
namespace {

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DayOfYear(const CivilDate& d) {
    static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kBefore[d.month - 1] + d.day + ((d.month > 2 && IsLeap(d.year)) ? 1 : 0);
}

// 1 = Monday ... 7 = Sunday.
int IsoWeekday(const CivilDate& d) {
    const std::int64_t days = DaysFromDate(d);  // 1970-01-01 was a Thursday
    const int weekday = static_cast<int>(((days % 7) + 7 + 3) % 7);
    return weekday + 1;
}

struct Week {
    int year;
    int number;
};

// A week belongs to the year that holds its Thursday, so its seven days share one key.
Week WeekOf(const CivilDate& d) {
    const std::int64_t thursday = DaysFromDate(d) - IsoWeekday(d) + 4;
    const CivilDate t = DateFromDays(thursday);
    return Week{t.year, (DayOfYear(t) - 1) / 7 + 1};
}

}  // namespace

std::string WeekKey(const CivilDate& date) {
    const Week week = WeekOf(date);
    return std::to_string(week.year) + std::to_string(week.number);
}

}  // namespace Ombrel::Model::Leaderboard
