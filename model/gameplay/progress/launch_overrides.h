// launch_overrides.h -- what the testers' launch switches do to a loaded progress: start
// at a chosen stage, every gun unlocked.
#pragma once

#include "model/config/game/game_config.h"
#include "model/progress/game_progress.h"

namespace Ombrel::Model::Gameplay {

struct LaunchOverrides {
    // 0-based stage to play next; 0 leaves the saved stage as it is.
    int startingStage = 0;
    bool unlockWeapons = false;
};

// Before the level rewards are replayed, so the stage's earlier rewards are granted.
// Returns true when the progress changed and must be saved.
bool ApplyStartingStage(SaveFile::GameProgress& progress, const LaunchOverrides& overrides);

// After the replay, which locks every gun the stages have not given. Returns true when a
// gun was unlocked and the progress must be saved.
bool ApplyWeaponUnlocks(SaveFile::GameProgress& progress, const GameConfig& config,
                        const LaunchOverrides& overrides);

}  // namespace Ombrel::Model::Gameplay
