// enemy_wave.cpp -- drawing one row of enemies.
#include "model/gameplay/enemy_wave.h"

#include <algorithm>
#include <numeric>

#include "engine/core/random.h"
#include "framework/util/list_extensions.h"

namespace Ombrel::Model::Gameplay {
namespace {

constexpr int kBossColumnMin = 1;
constexpr int kBossColumnEnd = 3;  // exclusive: bosses stand in column 1 or 2

}  // namespace

WaveRow EnemyWave::GenerateWave(int /*wave*/) const {
    WaveRow row{};

    // The draws happen whatever the enemy, so every wave consumes the same numbers.
    float r = engine::Random::Range(0.0f, 1.0f);
    int count = 0;
    for (const Chance& entry : enemyCount) {
        if (r < entry.chance) {
            count = entry.count;
            break;
        }
        r -= entry.chance;
    }

    std::vector<int> columns(BOARD_COLUMNS);
    std::iota(columns.begin(), columns.end(), 0);
    Ombrel::Util::IListExtensions::Shuffle(columns);

    if (enemy && enemy->width > 1) {
        int column = engine::Random::Range(kBossColumnMin, kBossColumnEnd);
        row[column].Type = enemy;
        return row;
    }
    if (!enemy)
        return row;
    int placed = std::clamp(count, 0, BOARD_COLUMNS);
    for (int i = 0; i < placed; ++i)
        row[columns[i]].Type = enemy;
    return row;
}

}  // namespace Ombrel::Model::Gameplay
