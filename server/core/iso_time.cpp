// iso_time.cpp -- gmtime_r, never the process's time zone.
#include "server/core/iso_time.h"

#include <cstdio>
#include <ctime>

namespace Bastion::Server {

// Formats an instant by splitting it into whole seconds and a rest of 0 to 999 ms. The division
// rounds down before 1970 too: -1 gives second -1 and 999 ms, so 1969-12-31T23:59:59.999Z.
std::string IsoTime(std::int64_t ms) {
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const auto millis = static_cast<int>(ms - seconds * 1000);
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return text;
}

}  // namespace Bastion::Server
