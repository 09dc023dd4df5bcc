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

// Days from civil and back: Howard Hinnant's public-domain algorithms.
std::int64_t DaysFromDate(const CivilDate& date) {
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(date.month + (date.month > 2 ? -3 : 9));
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(date.day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate DateFromDays(std::int64_t daysSinceEpoch) {
    const std::int64_t z = daysSinceEpoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m),
                     static_cast<int>(d)};
}

std::string WeekKey(const CivilDate& date) {
    const Week week = WeekOf(date);
    return std::to_string(week.year) + std::to_string(week.number);
}

}  // namespace Ombrel::Model::Leaderboard
