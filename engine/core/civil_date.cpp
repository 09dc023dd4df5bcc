// civil_date.cpp -- days from civil and back: Howard Hinnant's public-domain algorithms.
#include "engine/core/civil_date.h"

namespace engine {

// Converts dates to day counts and back using years that start on 1 March, so a leap day falls at
// the end, and eras of 400 years, which are 146097 days each. The shift of 719468 days moves the
// origin from 0000-03-01 to 1970-01-01.
std::int64_t DaysFromDate(const CivilDate& date) {
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates towards zero, so 399 is subtracted to floor it: year -1 gives era -1 and
    // year 399 of that era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(date.month + (date.month > 2 ? -3 : 9));
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(date.day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate DateFromDays(std::int64_t daysSinceEpoch) {
    // Day 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10: 1 January, with the year
    // raised from 1969 to 1970.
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

}  // namespace engine
