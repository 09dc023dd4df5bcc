// gun.cpp -- shots, power and upgrade cost of a gun.
#include "model/gameplay/gun.h"

#include "engine/core/math.h"
#include "model/gameplay/rules.h"
#include "model/gameplay/saturating.h"

namespace Ombrel::Model::Gameplay {
namespace {

// The price of one shot grows with the power level: level 5 gives 10 * 5 + 150 = 200.
constexpr int kCostPerPowerLevel = 10;
constexpr int kBaseCostPerShot = 150;

}  // namespace

int Gun::Bullet::GetBulletPower(int upgradedPower) const {
    return Ombrel::Gameplay::Rules::BulletPower(BasePower.Value(), PowerMultiplier.Value(),
                                                upgradedPower);
}

int Gun::GetShots(int upgradedShots) const {
    return Ombrel::Gameplay::Rules::NumberOfShots(baseShots.Value(), upgradedShots,
                                                  maxShots.Value());
}

int Gun::GetBulletPower(int bulletIndex, int upgradedPower) const {
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it
    // just as for one past the end.
    return bullets.at(static_cast<std::size_t>(bulletIndex)).GetBulletPower(upgradedPower);
}

int Gun::GetAttackPower(int upgradedPower, int upgradedShots) const {
    // Held in 64 bits so that power times shots is multiplied without int overflow. Bullets of
    // power 10 and 5 with 4 shots give 60.
    const std::int64_t shots = GetShots(upgradedShots);
    double total = 0.0;
    for (const Bullet& b : bullets)
        total += static_cast<double>(b.GetBulletPower(upgradedPower) * shots);
    return SaturateToInt(total);
}

int Gun::GetUpgradeCost(int upgradedPower, int upgradedShots) const {
    // In 64 bits: a stored power level may be anything.
    float perShot =
        static_cast<float>(std::int64_t{kCostPerPowerLevel} * upgradedPower + kBaseCostPerShot);
    // Both levels feed the price, so buying either upgrade can raise it: 200 per shot, 3 shots and
    // a modifier of 1.5 make 900.
    float cost = bulletCostModifier * perShot * static_cast<float>(GetShots(upgradedShots));
    return SaturatePrice(engine::mathf::RoundHalfEven(cost));
}

}  // namespace Ombrel::Model::Gameplay
