// iso_date_time.cpp -- civil dates from day counts (the days-from-civil algorithm).
#include "save/cloud/iso_date_time.h"

#include <cstdio>

#include "engine/core/civil_date.h"

namespace Ombrel::Model::SaveFile {

namespace {

constexpr std::int64_t kDaysTo0001 = -719162;  // 0001-01-01 relative to 1970-01-01

// Days from 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    return engine::DaysFromDate({static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)}) -
           kDaysTo0001;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(std::int64_t daysFrom0001) {
    const engine::CivilDate c = engine::DateFromDays(daysFrom0001 + kDaysTo0001);
    return {c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)};
}

bool IsLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
unsigned DaysInMonth(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size())
        return false;
    out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[at + i];
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// "+hh:mm" of an offset in seconds. Minutes only, as ISO 8601 has it: historic offsets with
// seconds (Europe/Berlin's +00:53:28 before 1893) lose them.
std::string OffsetText(std::int64_t offsetSeconds) {
    char sign = offsetSeconds < 0 ? '-' : '+';
    if (offsetSeconds < 0)
        offsetSeconds = -offsetSeconds;
    char buf[16];
    int n =
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, static_cast<int>(offsetSeconds / 3600),
                      static_cast<int>(offsetSeconds / 60 % 60));
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

std::string FormatIso8601(DateTime value) {
    const std::int64_t days = value.ticks / DateTime::kTicksPerDay;
    std::int64_t rest = value.ticks % DateTime::kTicksPerDay;
    const Civil c = CivilFromDays(days);
    const auto seconds = static_cast<int>(rest / DateTime::kTicksPerSecond);
    auto fraction = static_cast<int>(rest % DateTime::kTicksPerSecond);
    char buf[64];
    int n =
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(c.year),
                      c.month, c.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::string out(buf, static_cast<std::size_t>(n));
    if (fraction != 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%07d", fraction);
        std::string f(digits);
        while (!f.empty() && f.back() == '0')
            f.pop_back();
        out += '.';
        out += f;
    }
    if (value.kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (value.kind == DateTimeKind::Local) {
        out += OffsetText(DateTime::LocalOffsetSecondsAtLocal(value.ticks));
    }
    return out;
}

std::optional<DateTime> ParseIso8601(std::string_view s) {
    int year, month, day, hour, minute, second;
    if (s.size() < 19 || !Digits(s, 0, 4, year) || s[4] != '-' || !Digits(s, 5, 2, month) ||
        s[7] != '-' || !Digits(s, 8, 2, day) || s[10] != 'T' || !Digits(s, 11, 2, hour) ||
        s[13] != ':' || !Digits(s, 14, 2, minute) || s[16] != ':' || !Digits(s, 17, 2, second)) {
        return std::nullopt;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 ||
        static_cast<unsigned>(day) > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    std::size_t at = 19;
    std::int64_t fraction = 0;
    if (at < s.size() && s[at] == '.') {
        ++at;
        int digits = 0;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
            if (++digits > 7)
                return std::nullopt;
            fraction = fraction * 10 + (s[at] - '0');
            ++at;
        }
        if (digits == 0)
            return std::nullopt;
        for (int i = digits; i < 7; ++i)
            fraction *= 10;
    }
    std::int64_t ticks =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
            DateTime::kTicksPerDay +
        ((hour * 60 + minute) * 60 + second) * DateTime::kTicksPerSecond + fraction;
    if (at == s.size())
        return DateTime{ticks, DateTimeKind::Unspecified};
    if (s[at] == 'Z' && at + 1 == s.size())
        return DateTime{ticks, DateTimeKind::Utc};
    int oh, om;
    if ((s[at] != '+' && s[at] != '-') || at + 6 != s.size() || !Digits(s, at + 1, 2, oh) ||
        s[at + 3] != ':' || !Digits(s, at + 4, 2, om) || oh > 14 || om > 59) {
        return std::nullopt;
    }
    // This zone's own offset at that reading, as the writer puts it: the reading is this zone's
    // local time, taken as it is (exact even where the offset has seconds, or at the ends of the
    // range).
    if (s.substr(at) == OffsetText(DateTime::LocalOffsetSecondsAtLocal(ticks)))
        return DateTime{ticks, DateTimeKind::Local};
    // Another zone's: the same instant in local time, pinned to the range at its ends.
    std::int64_t offset = (oh * 60 + om) * 60 * DateTime::kTicksPerSecond;
    std::int64_t utc = s[at] == '+' ? ticks - offset : ticks + offset;
    // (ToLocalTime pins the local result; the instant itself may lie just outside.)
    return DateTime{utc, DateTimeKind::Utc}.ToLocalTime();
}

}  // namespace Ombrel::Model::SaveFile
