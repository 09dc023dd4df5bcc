// advert_payout.cpp -- the rewarded adverts' bonus and the factor their labels state.
#include "model/gameplay/rewards/advert_payout.h"

#include <algorithm>

#include "model/gameplay/saturating.h"

namespace Ombrel::Model::Gameplay {
namespace {

std::int32_t Multiplier(const GameConfig& config) {
    return std::max<std::int32_t>(0, config.RewardedAdsBonusMultiplier);
}

}  // namespace

std::int32_t AdvertBonusCoins(const GameConfig& config, std::int32_t earnedCoins) {
    return SaturateToInt(static_cast<double>(earnedCoins) * Multiplier(config));
}

std::int32_t WatchedAdvertFactor(const GameConfig& config) {
    return SaturateToInt(static_cast<double>(Multiplier(config)) + 1.0);
}

}  // namespace Ombrel::Model::Gameplay
