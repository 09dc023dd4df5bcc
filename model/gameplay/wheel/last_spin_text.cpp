// last_spin_text.cpp -- the fixed form of the last spin's time, and the device forms of old.
#include "model/gameplay/wheel/last_spin_text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Ombrel::Model::Gameplay {
namespace {

using SaveFile::DateTime;
using SaveFile::DateTimeKind;

// Days from 0001-01-01 to the given proleptic Gregorian date.
std::int64_t DaysFromYearOne(int y, int m, int d) {
    static constexpr std::array<int, 12> kBefore{0,   31,  59,  90,  120, 151,
                                                 181, 212, 243, 273, 304, 334};
    const int py = y - 1;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // Counts the leap days of the completed years only; the current year's is added below once
    // February is over. For 2024-03-01 that is 738395 + 505 - 20 + 5 = 738885, then 59 + 1 + 0
    // more, so 738945. 0001-01-01 is day 0.
    std::int64_t days = static_cast<std::int64_t>(py) * 365 + py / 4 - py / 100 + py / 400;
    days += kBefore[static_cast<std::size_t>(m - 1)] + (leap && m > 2 ? 1 : 0) + (d - 1);
    return days;
}

int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return kDays[static_cast<std::size_t>(m - 1)] + (m == 2 && leap ? 1 : 0);
}

// The numbers of a text, in order, and whether it ends in AM or PM.
struct Pieces {
    // Runs parallel to `separators`: both get one element for each number read.
    std::vector<int> numbers;
    std::vector<char> separators;  // the character after each number (0 at the end)
    int meridiem = 0;              // 0 none, 1 AM, 2 PM
    bool ok = true;
};

// Reads digit runs and an AM/PM mark and skips other characters, so the language of the
// punctuation does not matter. An "a" or "p" without an "m" right after it, as in "a.m.", rejects
// the text, and so does a second mark.
Pieces Split(std::string_view text) {
    Pieces p;
    std::size_t i = 0;
    while (i < text.size() && p.ok) {
        const char c = text[i];
        // The cast is required: isdigit is undefined for the negative values that non-ASCII bytes
        // have where char is signed.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            long value = 0;
            std::size_t digits = 0;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                value = value * 10 + (text[i] - '0');
                ++i;
                if (++digits > 4)
                    p.ok = false;
            }
            p.numbers.push_back(static_cast<int>(value));
            p.separators.push_back(i < text.size() ? text[i] : '\0');
            // `i` already stands on the character after the digits, which must still be examined:
            // in "5PM" it starts the mark.
            continue;
        }
        if (c == 'A' || c == 'a' || c == 'P' || c == 'p') {
            if (i + 1 < text.size() && (text[i + 1] == 'M' || text[i + 1] == 'm') &&
                p.meridiem == 0) {
                p.meridiem = (c == 'A' || c == 'a') ? 1 : 2;
                i += 2;
                continue;
            }
            p.ok = false;
        }
        ++i;
    }
    return p;
}

}  // namespace

std::optional<DateTime> LocalDateTime(int year, int month, int day, int hour, int minute,
                                      int second) {
    // The month is tested before DaysInMonth uses it as a table index, so this order must stay.
    // 2023-02-29 is refused, as is a second of 60.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t seconds =
        DaysFromYearOne(year, month, day) * 86'400 + hour * 3600 + minute * 60 + second;
    return DateTime{seconds * DateTime::kTicksPerSecond, DateTimeKind::Local};
}

std::string FormatLastSpin(DateTime localTime) {
    // Only a UTC time is converted; other kinds are written as they stand. Fractions of a second
    // are dropped.
    const DateTime t = localTime.kind == DateTimeKind::Utc ? localTime.ToLocalTime() : localTime;
    std::int64_t seconds = t.ticks / DateTime::kTicksPerSecond;
    const int second = static_cast<int>(seconds % 60);
    const int minute = static_cast<int>(seconds / 60 % 60);
    const int hour = static_cast<int>(seconds / 3600 % 24);
    std::int64_t days = seconds / 86'400;
    // Dividing by the longest year length never overshoots, so the loop only has to step forward:
    // day 738945 starts at 2019 and climbs to 2024.
    int year = 1 + static_cast<int>(days / 366);
    while (DaysFromYearOne(year + 1, 1, 1) <= days)
        ++year;
    int month = 1;
    // The test for 12 comes first, as month 13 would index past the table in DaysFromYearOne.
    while (month < 12 && DaysFromYearOne(year, month + 1, 1) <= days)
        ++month;
    const int day = static_cast<int>(days - DaysFromYearOne(year, month, 1)) + 1;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

std::optional<DateTime> ParseLastSpin(std::string_view text, DateTime now) {
    const Pieces p = Split(text);
    // Five numbers are a date with hour and minute, the sixth is the seconds, and a seventh is
    // accepted but ignored.
    if (!p.ok || p.numbers.size() < 5 || p.numbers.size() > 7)
        return std::nullopt;
    const auto& n = p.numbers;
    const int second = n.size() >= 6 ? n[5] : 0;
    int hour = n[3];
    if (p.meridiem != 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 5 PM becomes 17.
        hour = hour % 12 + (p.meridiem == 2 ? 12 : 0);
    }
    // Year first: the fixed form and "yyyy/MM/dd".
    if (n[0] >= 1000)
        return LocalDateTime(n[0], n[1], n[2], hour, n[4], second);
    // With no year in front, the third number has to be a four-digit year.
    if (n[2] < 1000)
        return std::nullopt;
    // Both readings are tried, and an impossible one comes back empty: "25/3/2024" can only be day
    // first.
    const auto monthFirst = LocalDateTime(n[2], n[0], n[1], hour, n[4], second);
    const auto dayFirst = LocalDateTime(n[2], n[1], n[0], hour, n[4], second);
    // US English writes AM/PM and the month first; a dot separator means day first.
    if (p.meridiem != 0)
        return monthFirst;
    if (p.separators[0] == '.')
        return dayFirst;
    if (!monthFirst || !dayFirst)
        return monthFirst ? monthFirst : dayFirst;
    // A spin cannot lie in the future, so a reading that is not after now is preferred. On 10
    // March 2024, "2/4/2024" is taken as 4 February and not 2 April.
    const auto notAfterNow = [&](const DateTime& t) { return t.ticks <= now.ticks; };
    if (notAfterNow(*monthFirst) != notAfterNow(*dayFirst))
        return notAfterNow(*monthFirst) ? monthFirst : dayFirst;
    // Both past (or both future): the more recent, the stricter for the cool-down.
    const bool past = notAfterNow(*monthFirst);
    const bool monthLater = monthFirst->ticks >= dayFirst->ticks;
    // Picks the reading closer to now: the later of two past ones, the earlier of two future ones.
    // On 10 March 2024, "1/2/2024" is read as 1 February, not 2 January.
    return past == monthLater ? monthFirst : dayFirst;
}

}  // namespace Ombrel::Model::Gameplay
