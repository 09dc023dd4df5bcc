// rules.cpp -- the health, power and shot formulas.
#include "model/gameplay/rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math.h"

namespace Ombrel::Gameplay {
namespace {

// Float to int with the out-of-range ends pinned, so silly designer numbers cannot overflow.
int SaturatingInt(float v) {
    constexpr float kMax = 2147483520.0f;  // largest float below 2^31
    if (std::isnan(v))
        return 0;
    if (v >= kMax)
        return std::numeric_limits<int>::max();
    if (v <= -kMax)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

void Rules::ClearModifiers() {
    _powerMultiplier = nullptr;
    _extraShots = nullptr;
}

int Rules::MonsterHealth(int baseHealth, float stageMultiplier, int stage) {
    float growth = std::pow(stageMultiplier, static_cast<float>(stage));
    float health = growth * static_cast<float>(baseHealth);
    return SaturatingInt(engine::mathf::RoundHalfEven(health));
}

int Rules::BulletPower(int BasePower, int PowerMultiplier, int upgradedPower) {
    float raw = static_cast<float>(BasePower + PowerMultiplier * upgradedPower);
    return SaturatingInt(std::ceil(Rules::PowerMultiplier() * raw));
}

int Rules::NumberOfShots(int baseShots, int upgradedShots, int maxShots) {
    return ExtraShots() + std::min(baseShots + upgradedShots, maxShots);
}

}  // namespace Ombrel::Gameplay
