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

// A price in coins or orbs: pinned to the int range and never below 0, so a damaged or edited
// level can neither wrap a price nor make a purchase pay the player.
inline std::int32_t SaturatePrice(double v) {
    const std::int32_t price = SaturateToInt(v);
    return price < 0 ? 0 : price;
}

// A coin or orb balance after `change` (a credit, or a debit as a negative change): pinned to
// [0, int max] instead of wrapping.
inline std::int32_t CurrencySum(std::int64_t balance, std::int64_t change) {
    return SaturatePrice(static_cast<double>(balance) + static_cast<double>(change));
}

}  // namespace Ombrel::Model::Gameplay
