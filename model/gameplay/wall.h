// wall.h -- the wall the player defends: hit points and upgrade cost by wall level.
#pragma once

#include <cstdint>
#include <string>

#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"
#include "model/gameplay/saturating.h"
#include "model/gameplay/shake_preset.h"

namespace Ombrel::Model::Gameplay {

struct Wall {
    Asset<AudioEvent> damageSfx;
    Asset<AudioEvent> deathSfx;  // the wall falls: the stage is lost
    Asset<AudioEvent> moveSfx;   // the shooter moves between turns
    Asset<ShakePreset> hitShake;
    std::int32_t upgradeBaseCost = 500;  // coins
    std::int32_t upgradeMultiplier = 100;
    std::int32_t healthBase = 10;
    std::int32_t healthMultiplier = 1;

    // A price (SaturatePrice): a damaged or edited save may hold any level.
    std::int32_t GetUpgradeCost(int currentLevel) const {
        return SaturatePrice(static_cast<double>(upgradeBaseCost) +
                             static_cast<double>(currentLevel) * upgradeMultiplier);
    }
    std::int32_t GetHitPoints(int currentLevel) const {
        return SaturateToInt(static_cast<double>(healthBase) +
                             static_cast<double>(currentLevel) * healthMultiplier);
    }
};

}  // namespace Ombrel::Model::Gameplay
