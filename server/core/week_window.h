// week_window.h -- which leaderboard weeks the server accepts at an instant. Devices key weeks
// by their local date, so at one instant the keys of UTC-12 to UTC+14 are all current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Bastion::Server {

// The UTC week key of the instant.
std::string CurrentWeekKey(std::int64_t nowMs);

// The stretch of time in which some device's local date lies in a week: from the first day's
// start in the east-most zone to the last day's end in the west-most one.
struct WeekSpan {
    std::string key;
    std::int64_t earliestMs = 0;
    std::int64_t latestMs = 0;
};

// Every week some time zone shows at the instant, the UTC one first.
std::vector<WeekSpan> AcceptedWeeks(std::int64_t nowMs);

// Whether `key` has the form of a week key (a year and a week number 1-53).
bool IsWeekKeyText(const std::string& key);

}  // namespace Bastion::Server
