// week_window.cpp -- week keys around the UTC instant, and the span a key covers.
#include "server/core/week_window.h"

#include <algorithm>
#include <charconv>

#include "services/leaderboard/week_key.h"

namespace Bastion::Server {
namespace {

namespace Lb = Ombrel::Model::Leaderboard;

// Maps an instant to the week keys that are current somewhere on Earth. The instant is shifted by
// a zone offset, floored to a day number and turned into a key; AcceptedWeeks does so for UTC and
// the two outermost zones.
constexpr std::int64_t kHourMs = 3600 * 1000;
constexpr std::int64_t kDayMs = 24 * kHourMs;
constexpr std::int64_t kWestMostMs = -12 * kHourMs;
constexpr std::int64_t kEastMostMs = 14 * kHourMs;

// Rounds down where plain division goes towards zero: -1 ms belongs to day -1, not day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::string KeyOfLocalInstant(std::int64_t localMs) {
    return Lb::WeekKey(Lb::DateFromDays(FloorDiv(localMs, kDayMs)));
}

}  // namespace

std::string CurrentWeekKey(std::int64_t nowMs) {
    return KeyOfLocalInstant(nowMs);
}

std::vector<WeekSpan> AcceptedWeeks(std::int64_t nowMs) {
    std::vector<WeekSpan> weeks;
    for (std::int64_t offset : {std::int64_t{0}, kWestMostMs, kEastMostMs}) {
        const std::int64_t day = FloorDiv(nowMs + offset, kDayMs);
        const Lb::CivilDate date = Lb::DateFromDays(day);
        const std::string key = Lb::WeekKey(date);
        if (std::any_of(weeks.begin(), weeks.end(),
                        [&](const WeekSpan& w) { return w.key == key; })) {
            continue;
        }
        // A key's days run Monday to Sunday, also across New Year.
        const std::int64_t weekday = ((day % 7) + 7 + 3) % 7;  // 0 = Monday
        const std::int64_t from = day - weekday;
        const std::int64_t to = day - weekday + 6;
        // A local day starts up to 14 hours before the UTC one and ends up to 12 hours after it,
        // so a span lasts 168 + 26 = 194 hours.
        weeks.push_back(
            WeekSpan{key, from * kDayMs - kEastMostMs, (to + 1) * kDayMs - kWestMostMs});
    }
    return weeks;
}

bool IsWeekKeyText(const std::string& key) {
    // Weeks carry no leading zero: "20267" passes, "202607" does not.
    if (key.size() < 5 || key.size() > 6 || key[0] == '0' || key[4] == '0') {
        return false;
    }
    int year = 0;
    int week = 0;
    const char* begin = key.data();
    const auto y = std::from_chars(begin, begin + 4, year);
    const auto w = std::from_chars(begin + 4, begin + key.size(), week);
    return y.ec == std::errc{} && y.ptr == begin + 4 && w.ec == std::errc{} &&
           w.ptr == begin + key.size() && week >= 1 && week <= 53;
}

}  // namespace Bastion::Server
