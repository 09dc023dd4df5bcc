#include "services/leaderboard/week_key.h"

#include <gtest/gtest.h>

namespace Ombrel::Model::Leaderboard {
namespace {

TEST(WeekKey, FollowsTheFirstFourDayRule) {
    struct Case {
        CivilDate date;
        const char* key;
    };
    const Case cases[] = {
        {{2024, 1, 29}, "20245"},
        {{2021, 1, 1}, "202153"},    // Friday: last week of 2020, this year's number
        {{2021, 1, 4}, "20211"},     // the first Monday with four days in the year
        {{2024, 12, 30}, "202453"},  // late December is never week 1
        {{2024, 12, 31}, "202453"},
        {{2025, 1, 1}, "20251"},   // Wednesday: week 1 of 2025
        {{2023, 1, 1}, "202352"},  // Sunday after a 52-week year
        {{2026, 12, 28}, "202653"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeekKey(c.date), c.key)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
}

TEST(WeekKey, DaysAndDatesRoundTrip) {
    for (std::int64_t days = -800; days < 30000; days += 37) {
        EXPECT_EQ(DaysFromDate(DateFromDays(days)), days);
    }
    EXPECT_EQ(DaysFromDate({1970, 1, 1}), 0);
    EXPECT_EQ(DaysFromDate({2024, 1, 29}), 19751);
}

}  // namespace
}  // namespace Ombrel::Model::Leaderboard
