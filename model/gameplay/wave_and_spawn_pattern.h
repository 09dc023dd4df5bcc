// wave_and_spawn_pattern.h -- one entry of the stage table: from which stage a pattern applies.
#pragma once

#include <cstdint>

#include "model/gameplay/asset.h"
#include "model/gameplay/enemy_spawn_pattern.h"

namespace Ombrel::Gameplay {

struct WaveAndSpawnPattern {
    std::int32_t waveNumber = 0;  // first stage (0-based) of this pattern
    Model::Gameplay::Asset<Model::Gameplay::EnemySpawnPattern> pattern;
};

}  // namespace Ombrel::Gameplay
