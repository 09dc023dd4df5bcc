// powerup_actions.h -- what each of the six character powerups does on the board, as a routine
// the match controller runs to its end while it is using a powerup.
#pragma once

#include <functional>

#include "engine/scene/routine.h"
#include "model/gameplay/powerup_action.h"

namespace Ombrel::Gameplay {

class GameController;

namespace Powerups {

constexpr float BOMB_INTERVAL = 0.04f;   // after every even bomb or mine
constexpr float MINE_DROP = 0.4f;        // below the cell's centre
constexpr float ROCKET_START_Y = -9.0f;  // below the screen
constexpr float ROCKET_INTERVAL = 0.1f;  // between launches
constexpr float ROCKET_CHECK = 0.5f;     // how often the launcher looks for the last one
constexpr float LASER_SECONDS = 2.05f;
constexpr float BLOB_FLIGHT = 0.4f;
constexpr float BLOB_START_SCALE = 0.1f;

// Runs `action` on the match of `controller` (the routine copies what it needs).
engine::Routine Run(const Model::Gameplay::PowerupsActions::PowerupAction& action,
                    GameController& controller);

// The controller's executor: every match runs its powerups through Run.
std::function<engine::Routine(const Model::Gameplay::PowerupsActions::PowerupAction&,
                              GameController&)>
Executor();

}  // namespace Powerups
}  // namespace Ombrel::Gameplay
