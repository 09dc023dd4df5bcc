// enemy_spawn_pattern.h -- turns a stage number into the stage's complete grid of waves.
//
// Everything up to the random encounters depends only on the stage number (the generator is
// re-seeded with it), so replaying a stage gives the same layout; the encounters are drawn
// after re-seeding from the tick counter and differ from play to play.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/config/remote/remote_values.h"
#include "model/gameplay/enemy.h"
#include "model/gameplay/enemy_wave.h"

namespace Ombrel::Model::Gameplay {

class IEnemySpawnPattern {
public:
    virtual ~IEnemySpawnPattern() = default;
    virtual std::int32_t WaveCount() const = 0;
    virtual WaveGrid GetEnemies(int stage) const = 0;
};

struct EnemySpawnPattern : IEnemySpawnPattern {
    // A special enemy placed once in a random cell of a wave between the second and the
    // third-from-last, with the given probability per stage.
    struct RandomEnemyEncounter {
        Asset<Enemy> enemy;
        RemoteFloat stageProbability;
    };

    std::string name;                           // asset name
    std::vector<Asset<EnemyWaveParent>> waves;  // a null entry is an empty turn
    Asset<Enemy> alternativeEnemy;              // replaces the regular enemy in some waves
    std::vector<std::int32_t> alternativeEnemyWaves;
    // Picks at a stage: about ceil(base + multiplier * stage) - 1 waves (at most the list).
    float alternativeChanceBase = 0.0f;
    float alternativeChanceMultiplier = 0.0f;
    float shieldedEnemyChance = 0.0f;  // per enemy
    std::int32_t maxShieldedPerWave = 0;
    RemoteFloat explodingEnemyChance;  // per enemy
    std::int32_t maxExplodingPerWave = 0;
    // A pattern with encounters needs at least four waves.
    std::vector<RandomEnemyEncounter> encounters;

    std::int32_t WaveCount() const override { return static_cast<std::int32_t>(waves.size()); }
    WaveGrid GetEnemies(int stage) const override;
    // Six empty cells for an empty entry, else that wave's own row.
    WaveRow GenerateWave(int w) const;
};

// A round of the challenge mode: targets scattered over a 7 x 6 grid.
struct ChallengesEnemySpawnPattern : IEnemySpawnPattern {
    static constexpr int ROWS = 7;

    struct EnemyChance {
        Asset<Enemy> enemy;
        float stageIncreaseMultiplier = 0.0f;  // from min copies at round 0 to max at 1/m
        std::int32_t min = 0;
        std::int32_t max = 0;
    };

    std::string name;
    std::vector<EnemyChance> targets;

    std::int32_t WaveCount() const override { return std::numeric_limits<std::int32_t>::max(); }
    // `stage` is the round number, 1 for the first round.
    WaveGrid GetEnemies(int stage) const override;
    // Copies of one target in round `stage`, before the 42-cell cap.
    static int TargetCount(const EnemyChance& target, int stage);
};

}  // namespace Ombrel::Model::Gameplay
