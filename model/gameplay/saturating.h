// saturating.h -- numbers from the remote configuration can be anything; formulas built on
// them pin their result to the int range instead of overflowing.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Ombrel::Model::Gameplay {

// NaN gives 0; values beyond the range give its ends. Truncates toward zero.
inline std::int32_t SaturateToInt(double v) {
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    if (std::isnan(v))
        return 0;
    if (v >= kMax)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= kMin)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace Ombrel::Model::Gameplay
