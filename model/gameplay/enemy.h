// enemy.h -- an enemy kind as the designers define it, and one cell of a wave.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/config/remote/remote_values.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"
#include "model/gameplay/shake_preset.h"

namespace Ombrel::Model::Gameplay {

// Every generated row has exactly this many cells, 0 (left) to 5 (right).
inline constexpr int BOARD_COLUMNS = 6;

struct Enemy {
    std::string name;                             // asset name
    std::vector<std::string> templates;           // graphic templates, cycled by stage
    std::vector<std::string> explosionTemplates;  // death explosions, cycled the same way
    Asset<AudioEvent> damageSfx;                  // hit
    Asset<AudioEvent> laughSfx;                   // a bullet bounced off its shield
    Asset<AudioEvent> deathSfx;
    Asset<AudioEvent> goldSfx;  // its gold reward is shown
    Asset<ShakePreset> moveShake;
    Asset<ShakePreset> hitShake;
    Asset<ShakePreset> deathShake;
    RemoteInt baseHealth;         // health at stage 0
    RemoteFloat stageMultiplier;  // health growth factor per stage
    RemoteInt goldReward;         // coins when destroyed
    int width = 1;                // cells; wider than 1 is a boss
    int height = 1;
    int damageStrength = 1;  // damage to the wall on arrival
    int colorOffset = 0;     // offset into the enemy colour cycle

    int GetHealth(int stage) const;
    bool IsBoss() const { return width > 1; }
};

// One cell of a wave: empty when `Type` is null.
struct EnemySpawn {
    Asset<Enemy> Type;
    bool Shielded = false;   // spawns with its shield up
    bool Exploding = false;  // carries a bomb

    bool IsEmpty() const { return Type == nullptr; }
};

using WaveRow = std::array<EnemySpawn, BOARD_COLUMNS>;
// Rows by wave index, first wave first.
using WaveGrid = std::vector<WaveRow>;

}  // namespace Ombrel::Model::Gameplay
