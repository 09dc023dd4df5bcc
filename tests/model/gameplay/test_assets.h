// test_assets.h -- small designer assets built in code for the model's tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/gameplay/enemy.h"
#include "model/gameplay/enemy_spawn_pattern.h"
#include "model/gameplay/enemy_wave.h"
#include "model/gameplay/gun.h"

namespace Ombrel::Model::Gameplay::Testing {

// The name doubles as the sole template id. A stage multiplier fixed at 1 leaves the base health
// unscaled, so tests can reckon with the `health` they passed in.
inline Asset<Enemy> MakeEnemy(const std::string& name, int width = 1, int health = 10) {
    auto e = std::make_shared<Enemy>();
    e->name = name;
    e->templates = {name};
    e->width = width;
    e->baseHealth = RemoteInt::Fixed(health);
    e->stageMultiplier = RemoteFloat::Fixed(1.0f);
    e->goldReward = RemoteInt::Fixed(1);
    return e;
}

// A wave that always holds `count` copies of `enemy`.
inline Asset<EnemyWave> MakeWave(Asset<Enemy> enemy, int count) {
    auto w = std::make_shared<EnemyWave>();
    w->enemy = std::move(enemy);
    // With a single entry there is no other count to choose.
    w->enemyCount = {{1.0f, count}};
    return w;
}

inline Asset<Gun> MakeGun(const std::string& name, int baseShots, int maxShots, int bullets = 1) {
    auto g = std::make_shared<Gun>();
    g->name = name;
    g->baseShots = RemoteInt::Fixed(baseShots);
    g->maxShots = RemoteInt::Fixed(maxShots);
    g->firingSpeed = 0.1f;
    for (int i = 0; i < bullets; ++i) {
        Gun::Bullet b;
        b.BasePower = RemoteInt::Fixed(10);
        b.PowerMultiplier = RemoteInt::Fixed(2);
        // The integer division centres the fan on the middle bullet: three bullets get -10, 0 and
        // 10, one gets 0, and two get -10 and 0.
        b.angleOffset = static_cast<float>(10 * (i - bullets / 2));
        g->bullets.push_back(b);
    }
    return g;
}

// Cells are matched by comparing asset handles, not names, so pass the same handle the wave was
// built with.
inline int CountCells(const WaveRow& row, const Asset<Enemy>& type) {
    int n = 0;
    for (const EnemySpawn& c : row)
        n += c.Type == type ? 1 : 0;
    return n;
}

}  // namespace Ombrel::Model::Gameplay::Testing
