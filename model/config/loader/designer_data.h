// designer_data.h -- everything read from the designer data folder, and the one loader.
//
// Any error (a missing file, a value of the wrong type, an unknown reference, a repeated name,
// a bad spawn table) stops the load with one message naming the file and the field, e.g.
//   guns.json: guns[2].bullets[0].bulletTemplate: unknown bullet template "laser"
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/config/game/game_config.h"
#include "model/gameplay/audio_event.h"
#include "model/gameplay/bullet_template.h"
#include "model/gameplay/enemy.h"
#include "model/gameplay/enemy_spawn_pattern.h"
#include "model/gameplay/powerup_action.h"
#include "model/gameplay/shake_preset.h"

namespace Ombrel::Model {

class DesignerDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DesignerData {
    // The configuration asset, not yet initialised: the entry copies it and initialises the copy.
    GameConfig config;
    // Every named asset, in file order, for tools and for preloading art and sound.
    std::vector<Gameplay::Asset<Gameplay::AudioEvent>> audioEvents;
    std::vector<Gameplay::Asset<Gameplay::ShakePreset>> shakePresets;
    std::vector<Gameplay::Asset<Gameplay::BulletTemplate>> bulletTemplates;
    std::vector<Gameplay::Asset<Gameplay::Enemy>> enemies;
    std::vector<Gameplay::Asset<Gameplay::PowerupsActions::PowerupAction>> powerups;
    std::vector<Gameplay::Asset<Gameplay::EnemySpawnPattern>> spawnPatterns;
    // Words no leaderboard name may spell, of every shipped language.
    std::vector<std::string> profanity;
};

// The file names inside the data folder, in load order (later files refer to earlier ones).
const std::vector<std::string>& DesignerDataFiles();

// Loads the whole folder; throws DesignerDataError.
DesignerData LoadDesignerData(const std::filesystem::path& folder);

}  // namespace Ombrel::Model
