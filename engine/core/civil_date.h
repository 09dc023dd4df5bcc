// civil_date.h -- proleptic Gregorian dates and day counts since 1970-01-01, both ways.
#pragma once

#include <cstdint>

namespace engine {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
};

// The civil date of a count of days since 1970-01-01 (negative before).
CivilDate DateFromDays(std::int64_t daysSinceEpoch);
std::int64_t DaysFromDate(const CivilDate& date);

}  // namespace engine
