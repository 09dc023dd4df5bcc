#include "services/leaderboard/week_key.h"

#include <gtest/gtest.h>

namespace Ombrel::Model::Leaderboard {
namespace {

TEST(WeekKey, EveryDayOfAWeekSharesOneKey) {
    struct Case {
        CivilDate date;
        const char* key;
    };
    const Case cases[] = {
        {{2024, 1, 29}, "20245"},    // a Monday
        {{2024, 2, 4}, "20245"},     // the Sunday of the same week
        {{2024, 2, 5}, "20246"},     // the next Monday
        {{2021, 1, 1}, "202053"},    // Friday: the last week of 2020, which had 53
        {{2021, 1, 3}, "202053"},    // its Sunday
        {{2021, 1, 4}, "20211"},     // the first Monday with four days in the year
        {{2026, 12, 28}, "202653"},  // 2026 has 53 weeks; its last runs into 2027
        {{2026, 12, 31}, "202653"}, {{2027, 1, 1}, "202653"},  // the same week as the day before
        {{2027, 1, 3}, "202653"},   {{2027, 1, 4}, "20271"},
        {{2024, 12, 29}, "202452"},  // Sunday: 2024 has 52 weeks
        {{2024, 12, 30}, "20251"},   // Monday of the week holding 2 January 2025
        {{2025, 1, 1}, "20251"},    {{2023, 1, 1}, "202252"},  // Sunday after a 52-week year
        {{2020, 12, 31}, "202053"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeekKey(c.date), c.key)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
}

TEST(WeekKey, SevenDaysInARowShareAKeyAndTheEighthDoesNot) {
    for (std::int64_t monday = DaysFromDate({2019, 12, 30}); monday < DaysFromDate({2032, 1, 1});
         monday += 7) {
        const std::string key = WeekKey(DateFromDays(monday));
        for (int d = 1; d < 7; ++d)
            EXPECT_EQ(WeekKey(DateFromDays(monday + d)), key) << monday;
        EXPECT_NE(WeekKey(DateFromDays(monday + 7)), key) << monday;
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
