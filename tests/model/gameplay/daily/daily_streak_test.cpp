// daily_streak_test.cpp -- the login streak: new days, missed days, a clock set back, and the
// five days' looks and coins.
#include "model/gameplay/daily/daily_streak.h"

#include <gtest/gtest.h>

namespace Ombrel::Model::Gameplay {
namespace {

using SaveFile::DateTime;
using SaveFile::DateTimeKind;

DailyRewardConfig Config() {
    DailyRewardConfig c;
    c.Day1Gold = RemoteInt::Fixed(100);
    c.Day2Gold = RemoteInt::Fixed(200);
    c.Day3Gold = RemoteInt::Fixed(350);
    c.Day4Gold = RemoteInt::Fixed(500);
    c.Day5Gold = RemoteInt::Fixed(800);
    return c;
}

DateTime Day(int day, int hour = 12) {
    constexpr std::int64_t kSomeDay = 739600;
    return {(kSomeDay + day) * DateTime::kTicksPerDay + hour * 3600LL * DateTime::kTicksPerSecond,
            DateTimeKind::Local};
}

struct Looks {
    int d;
    std::vector<DailyDayLook> days;
    int paid;
};

class DailyDays : public ::testing::TestWithParam<Looks> {};

TEST_P(DailyDays, MarkTheDayBeingPaidAndDimTheDaysAhead) {
    const Looks l = GetParam();
    for (int i = 0; i < kStreakDays; ++i) {
        const auto look = DailyDayState(i, l.d);
        EXPECT_EQ(look.current, l.days[static_cast<std::size_t>(i)].current) << "day " << i + 1;
        EXPECT_EQ(look.disabled, l.days[static_cast<std::size_t>(i)].disabled) << "day " << i + 1;
    }
    EXPECT_EQ(DailyRewardGold(Config(), l.d), l.paid);
}

constexpr DailyDayLook kPlain{false, false};
constexpr DailyDayLook kToday{true, false};
constexpr DailyDayLook kAhead{false, true};

INSTANTIATE_TEST_SUITE_P(Streaks, DailyDays,
                         ::testing::Values(Looks{0, {kToday, kAhead, kAhead, kAhead, kAhead}, 100},
                                           Looks{2, {kPlain, kPlain, kToday, kAhead, kAhead}, 350},
                                           Looks{3, {kPlain, kPlain, kPlain, kToday, kAhead}, 500},
                                           Looks{4, {kPlain, kPlain, kPlain, kPlain, kToday}, 800},
                                           Looks{
                                               7, {kPlain, kPlain, kPlain, kPlain, kToday}, 800}));

TEST(DailyStreak, ConsecutiveDaysCountUpAndAMissedDayStartsAgainAtDayOne) {
    SaveFile::GameProgress p;  // lastDayPlay far in the past
    EXPECT_TRUE(CountNewDay(p, Day(0)));
    EXPECT_EQ(p.consecutiveDaysPlayed, 0) << "a new player starts on day 1";
    EXPECT_FALSE(CountNewDay(p, Day(0, 23))) << "once per calendar day";
    EXPECT_TRUE(CountNewDay(p, Day(1, 0)));
    EXPECT_TRUE(CountNewDay(p, Day(2, 23)));
    EXPECT_EQ(p.consecutiveDaysPlayed, 2);
    EXPECT_TRUE(CountNewDay(p, Day(4)));
    EXPECT_EQ(p.consecutiveDaysPlayed, 0) << "day 3 was missed";
    EXPECT_TRUE(DailyDayState(0, p.consecutiveDaysPlayed).current);
}

TEST(DailyStreak, AClockSetBackADayPaysNothingTwice) {
    SaveFile::GameProgress p;
    p.lastDayPlay = Day(5, 0);
    p.consecutiveDaysPlayed = 3;
    EXPECT_FALSE(CountNewDay(p, Day(4))) << "yesterday again opens nothing";
    EXPECT_EQ(p.lastDayPlay, Day(5, 0));
    EXPECT_FALSE(CountNewDay(p, Day(5, 20))) << "and back to today, nothing either";
    EXPECT_EQ(p.consecutiveDaysPlayed, 3);
    EXPECT_TRUE(CountNewDay(p, Day(6)));
    EXPECT_EQ(p.consecutiveDaysPlayed, 4);
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
