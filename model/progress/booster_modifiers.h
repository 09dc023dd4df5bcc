// booster_modifiers.h -- the combined effect of the active boosters, read by the match rules.
#pragma once

#include <cstdint>

namespace Ombrel::Model::SaveFile {

class BoosterModifiers {
public:
    float PowerMultiplier = 1.0f;  // factor on bullet power
    std::int32_t ExtraShots = 0;   // shots added after the gun's cap
    float GoldMultiplier = 1.0f;   // factor on coins earned from damaged pieces
    bool LaserSight = false;       // the aiming indicator shows the laser sight

    friend bool operator==(const BoosterModifiers&, const BoosterModifiers&) = default;
};

}  // namespace Ombrel::Model::SaveFile
