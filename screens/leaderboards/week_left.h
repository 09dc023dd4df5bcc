// week_left.h -- how long the week's boards have left: until the coming Monday, 00:00 local.
#pragma once

#include <cstdint>

#include "model/progress/date_time.h"

namespace Ombrel::Controllers {

struct WeekLeft {
    int days = 0;
    int hours = 0;  // whole hours after the days
};

inline WeekLeft WeekLeftAt(const Model::SaveFile::DateTime& now) {
    using D = Model::SaveFile::DateTime;
    const std::int64_t ticks = now.ticks - D::kUnixEpochTicks;
    std::int64_t day = ticks / D::kTicksPerDay;
    if (ticks % D::kTicksPerDay < 0)
        --day;
    const std::int64_t weekday = ((day % 7) + 7 + 3) % 7;  // 0 = Monday
    const std::int64_t end = (day - weekday + 7) * D::kTicksPerDay;
    const std::int64_t hoursLeft = (end - ticks) / (3600 * D::kTicksPerSecond);
    return WeekLeft{static_cast<int>(hoursLeft / 24), static_cast<int>(hoursLeft % 24)};
}

}  // namespace Ombrel::Controllers
