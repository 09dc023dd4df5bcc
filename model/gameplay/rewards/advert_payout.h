// advert_payout.h -- what the end-of-stage rewarded adverts pay on top of a stage's coins, and
// the factor their buttons state. The screens credit these amounts and show this factor, so a
// label never promises other than what is paid.
#pragma once

#include <cstdint>

#include "model/config/game/game_config.h"

namespace Ombrel::Model::Gameplay {

// The coins a watched advert adds: the stage's coins times RewardedAdsBonusMultiplier. A
// negative remote multiplier adds nothing; a product beyond the int range is pinned to it.
std::int32_t AdvertBonusCoins(const GameConfig& config, std::int32_t earnedCoins);

// What a watched advert pays in all, as a multiple of the stage's coins: the stage's own
// payout plus the bonus, so RewardedAdsBonusMultiplier + 1 ("x3" for a multiplier of 2).
std::int32_t WatchedAdvertFactor(const GameConfig& config);

}  // namespace Ombrel::Model::Gameplay
