// rules.cpp -- the health, power and shot formulas.
#include "model/gameplay/rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math.h"
#include "model/gameplay/saturating.h"

namespace Ombrel::Gameplay {
namespace {

using Model::Gameplay::SaturateToInt;

}  // namespace

void Rules::ClearModifiers() {
    _powerMultiplier = nullptr;
    _extraShots = nullptr;
}

// Stage 0 gives the base health. Base 10 with multiplier 1.5 at stage 2 is 22.5, which rounds to
// the even 22. Growth too large for a float becomes infinity, which SaturateToInt pins to the int
// maximum.
int Rules::MonsterHealth(int baseHealth, float stageMultiplier, int stage) {
    float growth = std::pow(stageMultiplier, static_cast<float>(stage));
    float health = growth * static_cast<float>(baseHealth);
    return SaturateToInt(engine::mathf::RoundHalfEven(health));
}

int Rules::BulletPower(int BasePower, int PowerMultiplier, int upgradedPower) {
    // In 64 bits first: remote powers times a high level must not overflow.
    float raw = static_cast<float>(static_cast<std::int64_t>(BasePower) +
                                   static_cast<std::int64_t>(PowerMultiplier) * upgradedPower);
    // Qualified because the parameter of the same name hides the booster function. Base 10, 3 per
    // level and level 4 make 22; a factor of 1.25 gives 27.5, so 28.
    return SaturateToInt(std::ceil(Rules::PowerMultiplier() * raw));
}

int Rules::NumberOfShots(int baseShots, int upgradedShots, int maxShots) {
    // Summed in 64 bits before the cap. With 3 + 4 shots, a maximum of 5 and 2 booster shots, the
    // result is 7.
    std::int64_t capped =
        std::min(static_cast<std::int64_t>(baseShots) + upgradedShots, std::int64_t{maxShots});
    return SaturateToInt(static_cast<double>(ExtraShots() + capped));
}

}  // namespace Ombrel::Gameplay
