// enemy_wave.h -- how one row of a stage is made: drawn by chance or laid out by hand.
#pragma once

#include <string>
#include <vector>

#include "model/gameplay/enemy.h"

namespace Ombrel::Model::Gameplay {

enum class EnemyWaveKind { Random, Fixed };

struct EnemyWaveParent {
    std::string name;  // asset name, empty for a wave written inline
    virtual ~EnemyWaveParent() = default;
    virtual EnemyWaveKind Kind() const = 0;
    // A fresh row for wave index `wave`; the caller may change it.
    virtual WaveRow GenerateWave(int wave) const = 0;
};

// A probability weight and the number of enemies it gives.
struct Chance {
    float chance = 0.0f;
    int count = 0;
};

// `enemy` copies in random columns; their number is drawn from `enemyCount`. A boss (wider
// than one cell) is placed once, in column 1 or 2, whatever the counts say.
struct EnemyWave : EnemyWaveParent {
    Asset<Enemy> enemy;
    std::vector<Chance> enemyCount;  // weights summing below 1 leave the rest to an empty row

    EnemyWaveKind Kind() const override { return EnemyWaveKind::Random; }
    WaveRow GenerateWave(int wave) const override;
    // True for waves the pattern may decorate (alternative enemy, shields, bombs).
    bool IsDecorable() const { return enemy == nullptr || enemy->width <= 1; }
};

struct FixedEnemyWave : EnemyWaveParent {
    WaveRow Enemies{};

    EnemyWaveKind Kind() const override { return EnemyWaveKind::Fixed; }
    WaveRow GenerateWave(int) const override { return Enemies; }
};

}  // namespace Ombrel::Model::Gameplay
