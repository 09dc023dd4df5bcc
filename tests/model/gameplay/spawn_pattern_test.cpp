// spawn_pattern_test.cpp -- stage and challenge generation: what is drawn, in which order.
#include "model/gameplay/enemy_spawn_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/random.h"
#include "model/gameplay/tick_counter.h"
#include "test_assets.h"

namespace Ombrel::Model::Gameplay {
namespace {

using Testing::CountCells;
using Testing::MakeEnemy;
using Testing::MakeWave;

const Asset<Enemy> kNormal = MakeEnemy("normal");
const Asset<Enemy> kAlternative = MakeEnemy("tough");
const Asset<Enemy> kBoss = MakeEnemy("boss", 2);
const Asset<Enemy> kVisitor = MakeEnemy("box");

std::shared_ptr<EnemySpawnPattern> FullRows(int waves, int perRow = 6) {
    auto p = std::make_shared<EnemySpawnPattern>();
    for (int i = 0; i < waves; ++i)
        p->waves.push_back(MakeWave(kNormal, perRow));
    return p;
}

int WavesWithAlternative(const WaveGrid& grid) {
    int n = 0;
    for (const WaveRow& row : grid)
        n += CountCells(row, kAlternative) > 0 ? 1 : 0;
    return n;
}

// FNV-1a over every cell: type name, flags.
std::uint64_t Hash(const WaveGrid& grid) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const WaveRow& row : grid) {
        for (const EnemySpawn& c : row) {
            for (char ch : c.Type ? c.Type->name : std::string("-"))
                mix(static_cast<unsigned char>(ch));
            mix(c.Shielded ? 2 : 1);
            mix(c.Exploding ? 4 : 3);
        }
    }
    return h;
}

TEST(SpawnPattern, EnemyWaveFillsCountColumnsOrNothing) {
    engine::Random::InitState(7);
    EXPECT_EQ(CountCells(MakeWave(kNormal, 3)->GenerateWave(0), kNormal), 3);
    EXPECT_EQ(CountCells(MakeWave(kNormal, 9)->GenerateWave(0), kNormal),
              6);  // above six fills the row
    EXPECT_EQ(CountCells(MakeWave(nullptr, 4)->GenerateWave(0), nullptr),
              6);  // no enemy: empty row

    auto sparse = std::make_shared<EnemyWave>();
    sparse->enemy = kNormal;
    sparse->enemyCount = {{0.0f, 5}};  // weights below 1: the rest is an empty row
    EXPECT_EQ(CountCells(sparse->GenerateWave(0), kNormal), 0);
}

TEST(SpawnPattern, AlternativeWavePickCountFollowsTheChance) {
    struct Case {
        float a;
        int picks;
    };
    // For a > 1 the picks are ceil(a) - 1, whatever the draws.
    for (Case c : {Case{2.5f, 2}, Case{3.0f, 2}, Case{3.2f, 3}, Case{9.0f, 6}}) {
        auto p = FullRows(6);
        p->alternativeEnemy = kAlternative;
        p->alternativeEnemyWaves = {0, 1, 2, 3, 4, 5};
        p->alternativeChanceBase = c.a;
        for (int stage = 0; stage < 20; ++stage) {
            EXPECT_EQ(WavesWithAlternative(p->GetEnemies(stage)), c.picks) << "a = " << c.a;
        }
    }
}

TEST(SpawnPattern, AlternativeChanceAtMostOnePicksOneWaveWithThatProbability) {
    auto p = FullRows(6);
    p->alternativeEnemy = kAlternative;
    p->alternativeEnemyWaves = {0, 1, 2, 3, 4, 5};
    int picked = 0;
    const int stages = 400;
    for (int stage = 0; stage < stages; ++stage) {
        p->alternativeChanceBase = 0.5f;
        int n = WavesWithAlternative(p->GetEnemies(stage));
        ASSERT_LE(n, 1);
        picked += n;
        p->alternativeChanceBase = 1.0f;
        EXPECT_EQ(WavesWithAlternative(p->GetEnemies(stage)), 1);
        p->alternativeChanceBase = 0.0f;
        EXPECT_EQ(WavesWithAlternative(p->GetEnemies(stage)), 0);
    }
    EXPECT_NEAR(picked / static_cast<double>(stages), 0.5, 0.1);

    // The stage raises the chance; an empty list gives nothing.
    p->alternativeChanceBase = 0.0f;
    p->alternativeChanceMultiplier = 0.1f;
    EXPECT_EQ(WavesWithAlternative(p->GetEnemies(40)), 3);  // a = 4
    p->alternativeEnemyWaves.clear();
    EXPECT_EQ(WavesWithAlternative(p->GetEnemies(40)), 0);
}

TEST(SpawnPattern, ShieldAndBombCapsHoldPerWave) {
    auto p = FullRows(5);
    p->shieldedEnemyChance = 1.0f;
    p->maxShieldedPerWave = 2;
    p->explodingEnemyChance = RemoteFloat::Fixed(1.0f);
    p->maxExplodingPerWave = 1;
    for (const WaveRow& row : p->GetEnemies(3)) {
        int shields = 0, bombs = 0;
        for (const EnemySpawn& c : row) {
            shields += c.Shielded;
            bombs += c.Exploding;
        }
        EXPECT_EQ(shields, 2);
        EXPECT_EQ(bombs, 1);
    }
    p->maxShieldedPerWave = 0;
    p->maxExplodingPerWave = 0;
    for (const WaveRow& row : p->GetEnemies(3)) {
        for (const EnemySpawn& c : row)
            EXPECT_FALSE(c.Shielded || c.Exploding);
    }
}

// The second wave's layout shows how many numbers the first wave's decoration drew.
TEST(SpawnPattern, ReachedCapsDrawNothing) {
    const int stage = 11;
    auto secondWaveAfter = [&](int decorationDraws) {
        engine::Random::InitState(stage);
        engine::Random::Value();                      // the alternative pick (empty list)
        (void)MakeWave(kNormal, 6)->GenerateWave(0);  // first wave: count and shuffle
        for (int i = 0; i < decorationDraws; ++i)
            engine::Random::Value();
        return MakeWave(kNormal, 3)->GenerateWave(1);
    };
    auto p = std::make_shared<EnemySpawnPattern>();
    p->waves = {MakeWave(kNormal, 6), MakeWave(kNormal, 3)};
    p->explodingEnemyChance = RemoteFloat::Fixed(1.0f);
    p->shieldedEnemyChance = 1.0f;

    struct Case {
        int maxShields, maxBombs, draws;
    };
    for (Case c : {Case{0, 0, 0}, Case{2, 0, 2}, Case{0, 1, 1}, Case{6, 6, 12}, Case{1, 3, 4}}) {
        p->maxShieldedPerWave = c.maxShields;
        p->maxExplodingPerWave = c.maxBombs;
        WaveRow expected = secondWaveAfter(c.draws);
        WaveRow actual = p->GetEnemies(stage)[1];
        for (int col = 0; col < BOARD_COLUMNS; ++col) {
            EXPECT_EQ(actual[col].Type, expected[col].Type)
                << "caps " << c.maxShields << "/" << c.maxBombs;
        }
    }
}

TEST(SpawnPattern, BossStandsInColumnOneOrTwoWithoutFlags) {
    auto p = std::make_shared<EnemySpawnPattern>();
    p->waves = {MakeWave(kBoss, 6), MakeWave(kNormal, 6)};
    p->alternativeEnemy = kAlternative;
    p->alternativeEnemyWaves = {0, 1};
    p->alternativeChanceBase = 5.0f;
    p->shieldedEnemyChance = 1.0f;
    p->maxShieldedPerWave = 6;
    p->explodingEnemyChance = RemoteFloat::Fixed(1.0f);
    p->maxExplodingPerWave = 6;
    std::set<int> columns;
    for (int stage = 0; stage < 40; ++stage) {
        WaveGrid grid = p->GetEnemies(stage);
        ASSERT_EQ(CountCells(grid[0], kBoss), 1);
        for (int col = 0; col < BOARD_COLUMNS; ++col) {
            const EnemySpawn& c = grid[0][col];
            if (!c.Type)
                continue;
            columns.insert(col);
            EXPECT_FALSE(c.Shielded);
            EXPECT_FALSE(c.Exploding);
        }
        EXPECT_EQ(CountCells(grid[1], kAlternative), 6);  // the regular wave is decorated
    }
    EXPECT_EQ(columns, (std::set<int>{1, 2}));
}

TEST(SpawnPattern, FixedWavesAreCopiedAndLeftUndecorated) {
    auto fixed = std::make_shared<FixedEnemyWave>();
    fixed->Enemies[0].Type = kNormal;
    fixed->Enemies[5] = {kNormal, true, false};
    auto p = std::make_shared<EnemySpawnPattern>();
    p->waves = {fixed, nullptr, fixed, fixed, fixed};
    p->shieldedEnemyChance = 1.0f;
    p->maxShieldedPerWave = 6;
    p->encounters = {{kVisitor, RemoteFloat::Fixed(1.0f)}};
    ScopedTickSource ticks([] { return 5; });
    WaveGrid grid = p->GetEnemies(0);
    EXPECT_EQ(CountCells(grid[1], nullptr) + CountCells(grid[1], kVisitor), 6);  // empty entry
    EXPECT_FALSE(grid[0][0].Shielded);
    EXPECT_TRUE(grid[0][5].Shielded);
    // An encounter changes the grid, never the wave's definition.
    EXPECT_EQ(CountCells(fixed->Enemies, kVisitor), 0);
}

TEST(SpawnPattern, EncountersLandOnlyBetweenTheSecondAndThirdFromLastWave) {
    auto p = std::make_shared<EnemySpawnPattern>();
    for (int i = 0; i < 8; ++i)
        p->waves.push_back(MakeWave(nullptr, 0));
    p->encounters = {{kVisitor, RemoteFloat::Fixed(1.0f)}};
    std::set<int> rows;
    for (int tick = 0; tick < 300; ++tick) {
        ScopedTickSource ticks([tick] { return tick * 7919; });
        WaveGrid grid = p->GetEnemies(3);
        int found = 0;
        for (int r = 0; r < 8; ++r) {
            if (CountCells(grid[r], kVisitor) > 0) {
                rows.insert(r);
                found += CountCells(grid[r], kVisitor);
            }
        }
        EXPECT_EQ(found, 1);
    }
    EXPECT_EQ(rows, (std::set<int>{1, 2, 3, 4, 5}));

    p->encounters[0].stageProbability = RemoteFloat::Fixed(0.0f);
    WaveGrid none = p->GetEnemies(3);
    for (const WaveRow& row : none)
        EXPECT_EQ(CountCells(row, kVisitor), 0);
}

TEST(SpawnPattern, ReplayingAStageGivesTheSameLayout) {
    auto p = std::make_shared<EnemySpawnPattern>();
    for (int i = 0; i < 12; ++i) {
        auto w = std::make_shared<EnemyWave>();
        w->enemy = i == 11 ? kBoss : kNormal;
        w->enemyCount = {{0.3f, 1}, {0.4f, 2}, {0.2f, 4}};
        p->waves.push_back(w);
    }
    p->alternativeEnemy = kAlternative;
    p->alternativeEnemyWaves = {2, 4, 6, 8};
    p->alternativeChanceBase = 0.5f;
    p->alternativeChanceMultiplier = 0.05f;
    p->shieldedEnemyChance = 0.3f;
    p->maxShieldedPerWave = 2;
    p->explodingEnemyChance = RemoteFloat::Fixed(0.2f);
    p->maxExplodingPerWave = 1;
    p->encounters = {{kVisitor, RemoteFloat::Fixed(0.7f)}};

    std::uint64_t first, second;
    {
        ScopedTickSource ticks([] { return 1000; });
        first = Hash(p->GetEnemies(17));
        second = Hash(p->GetEnemies(17));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Hash(p->GetEnemies(18)));
    // Pinned: a change in the draw order or the generator changes every stage's layout.
    {
        ScopedTickSource ticks([] { return 1000; });
        EXPECT_EQ(first, 0xb4e3a30717f58de5ull) << std::hex << first;
    }
    // Without encounters the tick counter does not matter.
    p->encounters.clear();
    std::uint64_t a, b;
    {
        ScopedTickSource ticks([] { return 1; });
        a = Hash(p->GetEnemies(17));
    }
    {
        ScopedTickSource ticks([] { return 99999; });
        b = Hash(p->GetEnemies(17));
    }
    EXPECT_EQ(a, b);
}

TEST(ChallengePattern, CountsGrowWithTheRoundUpToMax) {
    ChallengesEnemySpawnPattern::EnemyChance t{kVisitor, 0.1f, 2, 10};
    EXPECT_EQ(ChallengesEnemySpawnPattern::TargetCount(t, 1), 2);  // 2.8
    EXPECT_EQ(ChallengesEnemySpawnPattern::TargetCount(t, 5), 6);  // 6.0
    EXPECT_EQ(ChallengesEnemySpawnPattern::TargetCount(t, 10), 10);
    EXPECT_EQ(ChallengesEnemySpawnPattern::TargetCount(t, 50), 10);

    ChallengesEnemySpawnPattern p;
    p.targets = {t, {kNormal, 0.0f, 3, 3}};
    WaveGrid grid = p.GetEnemies(5);
    ASSERT_EQ(grid.size(), 7u);
    int visitors = 0, normals = 0;
    for (const WaveRow& row : grid) {
        visitors += CountCells(row, kVisitor);
        normals += CountCells(row, kNormal);
        for (const EnemySpawn& c : row)
            EXPECT_FALSE(c.Shielded || c.Exploding);
    }
    EXPECT_EQ(visitors, 6);
    EXPECT_EQ(normals, 3);
    EXPECT_EQ(p.WaveCount(), 2147483647);
}

TEST(ChallengePattern, PlacementsBeyondFortyTwoCellsAreDropped) {
    ChallengesEnemySpawnPattern p;
    p.targets = {{kVisitor, 0.0f, 30, 30}, {kNormal, 0.0f, 30, 30}};
    WaveGrid grid = p.GetEnemies(1);
    int visitors = 0, normals = 0;
    for (const WaveRow& row : grid) {
        visitors += CountCells(row, kVisitor);
        normals += CountCells(row, kNormal);
    }
    EXPECT_EQ(visitors, 30);
    EXPECT_EQ(normals, 12);
    EXPECT_EQ(Hash(grid), Hash(p.GetEnemies(1)));  // seeded by the round
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
