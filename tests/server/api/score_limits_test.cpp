#include "server/api/score_limits.h"

#include <gtest/gtest.h>

#include "model/config/loader/designer_data.h"
#include "model/gameplay/enemy_spawn_pattern.h"
#include "server/app/server_settings.h"

namespace Bastion::Server::Testing {
namespace {

namespace Gp = Ombrel::Model::Gameplay;

// The shipped data, worked by hand: the boss pays 40, the Gold Digger 1.5 x (40 + 1), the gold
// booster doubles, emergency mode doubles: floor(2 x floor(61.5 x 2)) = 246 a kill. The longest
// stage has 40 rows of 6 cells; a challenge round 7 rows of 6.
TEST(ScoreLimits, TheShippedDataGivesTheHandWorkedBounds) {
    const auto limits = DeriveScoreLimits(Ombrel::Model::LoadDesignerData(DefaultDataFolder()));
    struct Case {
        const char* board;
        double burst;
        double perSecond;
    };
    for (const Case& c : {Case{"MoneyEarned", 240 * 246, 6 * 246}, Case{"EnemiesDestroyed", 240, 6},
                          Case{"TargetsDestroyed", 42, 6}}) {
        const auto kind = limits.Find(c.board);
        ASSERT_TRUE(kind) << c.board;
        EXPECT_DOUBLE_EQ(kind->burst, c.burst) << c.board;
        EXPECT_DOUBLE_EQ(kind->perSecond, c.perSecond) << c.board;
    }
    EXPECT_FALSE(limits.Find("Coins"));
}

TEST(ScoreLimits, FollowTheDesignersChanges) {
    auto data = Ombrel::Model::LoadDesignerData(DefaultDataFolder());
    const auto before = DeriveScoreLimits(data);
    // A longer stage and a richer enemy.
    auto longest = std::make_shared<Gp::EnemySpawnPattern>(*data.spawnPatterns.front());
    longest->waves.resize(80);
    data.spawnPatterns.push_back(longest);
    auto rich = std::make_shared<Gp::Enemy>(*data.enemies.front());
    rich->goldReward = Gp::RemoteInt::Fixed(400);
    data.enemies.push_back(rich);
    const auto after = DeriveScoreLimits(data);
    EXPECT_DOUBLE_EQ(after.Find("EnemiesDestroyed")->burst, 80 * 6);
    EXPECT_DOUBLE_EQ(after.Find("EnemiesDestroyed")->perSecond, 6);  // a row a turn still
    EXPECT_DOUBLE_EQ(after.Find("TargetsDestroyed")->burst, before.Find("TargetsDestroyed")->burst);
    // floor(2 x floor(1.5 x 401 x 2)) = 2406 a kill.
    EXPECT_DOUBLE_EQ(after.Find("MoneyEarned")->burst, 80 * 6 * 2406.0);
    EXPECT_DOUBLE_EQ(after.Find("MoneyEarned")->perSecond, 6 * 2406.0);
}

}  // namespace
}  // namespace Bastion::Server::Testing
