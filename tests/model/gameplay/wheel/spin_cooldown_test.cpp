// spin_cooldown_test.cpp -- the free spin's wait, its timer text, and the stored time of the
// last spin in the fixed form and the device forms of old.
#include "model/gameplay/wheel/spin_cooldown.h"

#include <gtest/gtest.h>

#include "model/gameplay/wheel/last_spin_text.h"

namespace Ombrel::Model::Gameplay {
namespace {

using SaveFile::DateTime;

// LocalDateTime's result is dereferenced unchecked, so pass only dates and times that exist.
DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return *LocalDateTime(year, month, day, hour, minute, second);
}

// Works on a copy, so the caller's time is untouched. Negative amounts move forward: Minus(now,
// -3, 0) is three hours later. The LL factors keep the arithmetic in 64 bits.
DateTime Minus(DateTime t, int hours, int minutes) {
    t.ticks -= (hours * 3600LL + minutes * 60LL) * DateTime::kTicksPerSecond;
    return t;
}

TEST(SpinCooldown, EightHoursAfterASpinFiveHoursTwentyAgoTwoFortyRemain) {
    const DateTime now = At(2026, 12, 26, 12, 0);
    const auto c = SpinCooldown::Check(Minus(now, 5, 20), now, 8);
    EXPECT_FALSE(c.available);
    // 8:00 less the 5:20 already waited leaves 2:40.
    EXPECT_EQ(FormatRemaining(c.remainingTicks), "02:40:00");
    EXPECT_FALSE(c.restoreLastSpin);
}

TEST(SpinCooldown, TheSpinIsDueOnceTheWholePeriodHasRunAndWithNoStoredSpin) {
    const DateTime now = At(2026, 12, 26, 12, 0);
    EXPECT_TRUE(SpinCooldown::Check(Minus(now, 8, 0), now, 8).available);
    // The limit is inclusive: exactly eight hours is enough, one minute less is not.
    EXPECT_FALSE(SpinCooldown::Check(Minus(now, 7, 59), now, 8).available);
    EXPECT_TRUE(SpinCooldown::Check(std::nullopt, now, 8).available);
    // A missing spin counts as 24 hours old, which satisfies a period of 8 hours but falls an hour
    // short of 25.
    EXPECT_FALSE(SpinCooldown::Check(std::nullopt, now, 25).available) << "absent = a day ago";
}

TEST(SpinCooldown, AClockSetBeforeTheLastSpinWaitsOnePeriodFromNowAndNoLonger) {
    const DateTime now = At(2026, 12, 26, 12, 0);
    // A spin at 14:00 seen at 12:00: the clock went back two hours.
    const auto c = SpinCooldown::Check(At(2026, 12, 26, 14, 0), now, 8);
    EXPECT_FALSE(c.available) << "never earlier than the stored spin allows";
    EXPECT_EQ(FormatRemaining(c.remainingTicks), "08:00:00") << "and never locked for longer";
    // Guards the dereference on the next line. The value is present when the stored spin lies in
    // the future and has to be replaced by now.
    ASSERT_TRUE(c.restoreLastSpin);
    EXPECT_EQ(*c.restoreLastSpin, now);
    // Stored back as now, the wait counts down from there.
    const DateTime later = Minus(now, -3, 0);
    EXPECT_EQ(FormatRemaining(SpinCooldown::Check(c.restoreLastSpin, later, 8).remainingTicks),
              "05:00:00");
    // Far in the future (a misread date): still one period.
    const auto far = SpinCooldown::Check(At(2031, 1, 1, 0, 0), now, 8);
    EXPECT_EQ(FormatRemaining(far.remainingTicks), "08:00:00");
}

TEST(LastSpinText, TheFixedFormReadsBackTheSameTime) {
    const DateTime t = At(2026, 2, 3, 4, 5, 6);
    EXPECT_EQ(FormatLastSpin(t), "2026-02-03T04:05:06");
    EXPECT_EQ(ParseLastSpin(FormatLastSpin(t), t), t);
    const DateTime leap = At(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(ParseLastSpin(FormatLastSpin(leap), leap), leap);
    EXPECT_EQ(FormatLastSpin(At(1999, 12, 31, 0, 0)), "1999-12-31T00:00:00");
}

// A stored text and the time it must be read as, given the fixed `now` of the test below.
struct OldForm {
    const char* text;
    DateTime expected;
};

class LastSpinOldForms : public ::testing::TestWithParam<OldForm> {};

TEST_P(LastSpinOldForms, ReadAsTheDeviceWroteThem) {
    // The current time settles ambiguous dates, so it has to be fixed. Seen from 26 December,
    // "12/11/2026" could be 11 December or 12 November, and the later of the two past dates wins;
    // "11/12/2026" gives 11 December for the same reason. A text with AM or PM is read month
    // first: "3/4/2026 12:05:00 AM" is 4 March at 00:05, although 3 April would be more recent.
    const DateTime now = At(2026, 12, 26, 12, 0);
    EXPECT_EQ(ParseLastSpin(GetParam().text, now), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cultures, LastSpinOldForms,
    ::testing::Values(OldForm{"12/25/2026 9:30:15 PM", At(2026, 12, 25, 21, 30, 15)},  // en-US
                      OldForm{"3/4/2026 12:05:00 AM", At(2026, 3, 4, 0, 5)},
                      OldForm{"25/12/2026 21:30:15", At(2026, 12, 25, 21, 30, 15)},  // pt-BR
                      OldForm{"25.12.2026 21:30:15", At(2026, 12, 25, 21, 30, 15)},  // de-DE
                      OldForm{"12/25/2026 21:30:15", At(2026, 12, 25, 21, 30, 15)},  // invariant
                      OldForm{"2026/12/25 21:30:15", At(2026, 12, 25, 21, 30, 15)},
                      // Day and month could trade places: the recent past wins.
                      OldForm{"12/11/2026 08:00:00", At(2026, 12, 11, 8, 0)},
                      OldForm{"11/12/2026 08:00:00", At(2026, 12, 11, 8, 0)}));

TEST(LastSpinText, NonsenseReadsAsNothing) {
    const DateTime now = At(2026, 12, 26, 12, 0);
    // Among these are a date with no possible month, a day February lacks, an hour of 13 with PM,
    // a five-digit year and a date without a time.
    for (const char* text : {"", "yesterday", "31/31/2026 10:00:00", "2026-02-30T10:00:00",
                             "13:00 PM 1/1/2026", "99999/1/1 0:0:0", "1/2/3"})
        EXPECT_FALSE(ParseLastSpin(text, now)) << text;
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
