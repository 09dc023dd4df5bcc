// What a watched end-of-stage advert pays and the factor its button states, including the
// remote multipliers a bad configuration can send.
#include "model/gameplay/rewards/advert_payout.h"

#include <gtest/gtest.h>

#include <limits>

namespace Ombrel::Model::Gameplay {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Case {
    std::int32_t multiplier, earned, bonus, factor;
};

class AdvertPayout : public ::testing::TestWithParam<Case> {};

TEST_P(AdvertPayout, TheFactorShownIsTheStagePlusTheBonus) {
    const Case c = GetParam();
    GameConfig config;
    config.RewardedAdsBonusMultiplier = RemoteInt::Fixed(c.multiplier);
    EXPECT_EQ(AdvertBonusCoins(config, c.earned), c.bonus);
    EXPECT_EQ(WatchedAdvertFactor(config), c.factor);
}

INSTANTIATE_TEST_SUITE_P(Multipliers, AdvertPayout,
                         ::testing::Values(Case{2, 50, 100, 3},             // as shipped: "x3"
                                           Case{1, 50, 50, 2},              // a true double
                                           Case{0, 50, 0, 1},               // no bonus
                                           Case{-3, 50, 0, 1},              // a bad remote value
                                           Case{kMax, 1000, kMax, kMax}));  // pinned, no overflow

TEST(AdvertPayout, CoinsAddUpToTheIntRangeAtMost) {
    EXPECT_EQ(CurrencySum(100, 50), 150);
    EXPECT_EQ(CurrencySum(kMax - 1, 50), kMax);
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
