// daily_streak.h -- the five-day login streak: counting a new calendar day, the coins a
// streak day pays and how each of the five days looks.
//
// Days are calendar dates in local time. A clock set back before the last counted day counts
// nothing and leaves the last day as it was, so moving the clock back and forth never opens
// (or pays) a day twice.
#pragma once

#include "model/config/game/mode_configs.h"
#include "model/progress/date_time.h"
#include "model/progress/game_progress.h"

namespace Ombrel::Model::Gameplay {

inline constexpr int kStreakDays = 5;

// Whole local calendar days from `last` to `today` (negative when today is earlier).
long long CalendarDaysBetween(SaveFile::DateTime today, SaveFile::DateTime last);

// Advances (next day) or resets (a day missed) `consecutiveDaysPlayed` and sets
// `lastDayPlay` to today's date; true when a new day began and its reward is due.
bool CountNewDay(SaveFile::GameProgress& progress, SaveFile::DateTime today);

// The coins of streak value d (`consecutiveDaysPlayed`): days 1-4 for d = 0..3, day 5 after.
int DailyRewardGold(const DailyRewardConfig& config, int d);

struct DailyDayLook {
    bool current = false;   // the day being paid
    bool disabled = false;  // a day still ahead
};
// How day `dayIndex` (0..4) looks for streak value d.
DailyDayLook DailyDayState(int dayIndex, int d);
// The configured coins of day `dayIndex` (0..4).
int DailyDayGold(const DailyRewardConfig& config, int dayIndex);

}  // namespace Ombrel::Model::Gameplay
