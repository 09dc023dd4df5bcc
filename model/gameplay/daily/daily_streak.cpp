// daily_streak.cpp -- the login streak's rules.
#include "model/gameplay/daily/daily_streak.h"

namespace Ombrel::Model::Gameplay {

using SaveFile::DateTime;
using SaveFile::DateTimeKind;

namespace {

// Only UTC values are converted; other kinds are taken as local already.
DateTime AsLocal(DateTime d) {
    return d.kind == DateTimeKind::Utc ? d.ToLocalTime() : d;
}

}  // namespace

long long CalendarDaysBetween(DateTime today, DateTime last) {
    // Each date is cut to a day number before subtracting, so 23:59 and 00:01 the next day are 1
    // apart, although only two minutes passed.
    return AsLocal(today).ticks / DateTime::kTicksPerDay -
           AsLocal(last).ticks / DateTime::kTicksPerDay;
}

bool CountNewDay(SaveFile::GameProgress& progress, DateTime today) {
    const long long days = CalendarDaysBetween(today, progress.lastDayPlay);
    if (days <= 0)
        return false;
    // A gap of one day turns a streak of 2 into 3; a longer gap restarts at 0, which pays day 1.
    if (days == 1)
        progress.consecutiveDaysPlayed += 1;
    else
        progress.consecutiveDaysPlayed = 0;
    DateTime date = AsLocal(today);
    date.ticks -= date.ticks % DateTime::kTicksPerDay;
    progress.lastDayPlay = date;
    return true;
}

int DailyDayGold(const DailyRewardConfig& config, int dayIndex) {
    switch (dayIndex) {
        case 0:
            return config.Day1Gold.Value();
        case 1:
            return config.Day2Gold.Value();
        case 2:
            return config.Day3Gold.Value();
        case 3:
            return config.Day4Gold.Value();
        default:
            return config.Day5Gold.Value();
    }
}

int DailyRewardGold(const DailyRewardConfig& config, int d) {
    // Negative values and those of 4 or more both map to index 4, so 7 pays day 5.
    return DailyDayGold(config, d >= 0 && d <= 3 ? d : kStreakDays - 1);
}

DailyDayLook DailyDayState(int dayIndex, int d) {
    DailyDayLook look;
    // The last day stays current for later streak values: d = 7 makes index 4 current and disables
    // nothing, while d = 2 disables indices 3 and 4.
    look.current = dayIndex < kStreakDays - 1 ? d == dayIndex : d >= kStreakDays - 1;
    look.disabled = d < dayIndex;
    return look;
}

}  // namespace Ombrel::Model::Gameplay
