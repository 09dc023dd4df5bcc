/*
 * Checks which week keys are accepted at a given UTC instant, and the time span each one covers.
 * Around a rollover two weeks are open at once, because local clocks run from 14 hours ahead of
 * UTC to 12 hours behind.
 */
#include "server/core/week_window.h"

#include <gtest/gtest.h>

namespace Bastion::Server {
namespace {

constexpr std::int64_t kHour = 3600 * 1000;
// Monday 2026-06-08 00:00 UTC: week 24 begins; the Sunday before is in week 23.
constexpr std::int64_t kMonday = 1780876800000;

// Keeps the order of AcceptedWeeks, so the cases below also pin that the current UTC week comes
// first.
std::vector<std::string> Keys(std::int64_t now) {
    std::vector<std::string> keys;
    for (const auto& w : AcceptedWeeks(now)) {
        keys.push_back(w.key);
    }
    return keys;
}

TEST(WeekWindow, AcceptsTheWeeksOfEveryTimeZoneAroundARollover) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Keys(kMonday - 48 * kHour), V{"202623"});              // Saturday: one week
    // An hour before Monday UTC it is already Monday 13:00 at UTC+14.
    EXPECT_EQ(Keys(kMonday - 1 * kHour), (V{"202623", "202624"}));   // the east has rolled over
    // At 11:00 UTC it is still Sunday 23:00 at UTC-12; at 13:00 it is Monday there too, and the
    // old week closes.
    EXPECT_EQ(Keys(kMonday + 11 * kHour), (V{"202624", "202623"}));  // the west has not
    EXPECT_EQ(Keys(kMonday + 13 * kHour), V{"202624"});
    EXPECT_EQ(CurrentWeekKey(kMonday - 1), "202623");
    EXPECT_EQ(CurrentWeekKey(kMonday), "202624");
}

TEST(WeekWindow, SpansCoverTheWeekInEveryZone) {
    const auto weeks = AcceptedWeeks(kMonday + 36 * kHour);
    ASSERT_EQ(weeks.size(), 1u);
    EXPECT_EQ(weeks[0].earliestMs, kMonday - 14 * kHour);
    EXPECT_EQ(weeks[0].latestMs, kMonday + 7 * 24 * kHour + 12 * kHour);
}

TEST(WeekWindow, AWeekAcrossNewYearIsOneSpan) {
    // Thursday 2026-12-31 12:00 UTC: the week of Monday 28 December to Sunday 3 January.
    constexpr std::int64_t kThursday = 1798718400000;
    // Thursday noon lies three days and twelve hours after the week's Monday midnight.
    constexpr std::int64_t kWeekMonday = kThursday - (3 * 24 + 12) * kHour;
    const auto weeks = AcceptedWeeks(kThursday);
    ASSERT_EQ(weeks.size(), 1u);
    EXPECT_EQ(weeks[0].key, "202653");
    EXPECT_EQ(weeks[0].earliestMs, kWeekMonday - 14 * kHour);
    EXPECT_EQ(weeks[0].latestMs, kWeekMonday + 7 * 24 * kHour + 12 * kHour);
    EXPECT_EQ(CurrentWeekKey(kThursday + 24 * kHour), "202653");  // 1 January 2027
}

TEST(WeekWindow, KnowsWeekKeyText) {
    // A four-digit year, then a week from 1 to 53 without a leading zero: "20245" is week 5 of
    // 2024.
    for (const char* good : {"20245", "202453", "20261"}) {
        EXPECT_TRUE(IsWeekKeyText(good)) << good;
    }
    for (const char* bad : {"", "2024", "202454", "20240", "2024x", "02024", "abcd5", "2024053"}) {
        EXPECT_FALSE(IsWeekKeyText(bad)) << bad;
    }
}

}  // namespace
}  // namespace Bastion::Server
