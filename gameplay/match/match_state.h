// match_state.h -- where a match stands, as the match flow keeps it: read by the HUD, the
// reporter, the screens, tests and tools; written only by the flow.
#pragma once

#include <string>

#include "model/gameplay/asset.h"
#include "model/gameplay/character.h"
#include "model/gameplay/gun.h"
#include "model/progress/game_mode.h"

namespace Ombrel::Gameplay {

// The turn state machine's states; the values are the game's.
enum class TurnState {
    Aiming = 0,
    Attacking = 1,
    UsingPowerup = 2,
    Advancing = 3,
    GameOver = 4,
    Victory = 5
};

const char* ToString(TurnState state);
// "Regular", "Endless", "Challenge", "Emergency": the names analytics and the logs use.
const std::string& ModeName(Model::SaveFile::GameMode mode);

struct MatchState {
    TurnState turn = TurnState::Advancing;
    Model::SaveFile::GameMode mode = Model::SaveFile::GameMode::Regular;
    int stage = 0;          // 0-based; challenge: the round number
    int startingStage = 0;  // where an endless run began
    int wave = 0;           // rows spawned so far
    int gridRows = 0;       // rows in the stage's grid (endless: one pattern's worth)
    int wallHealth = 10;    // may go below 0; never shown so
    int power = 0;          // the gun's upgrade levels
    int shots = 0;
    int revives = 0;         // revives used in this match
    int challengeShots = 0;  // shots left in the current challenge round
    int challengeShotCount = 0;
    int speedUps = 0;  // 0, 1 or 2: how many times this volley has been hurried
    // Where the shooter goes next turn; 0: no bullet chose a place yet this turn.
    float nextPlayerStartPositionX = 0.0f;
    Model::Gameplay::Asset<Model::Gameplay::Gun> gun;
    Model::Gameplay::Asset<Model::Gameplay::Character> character;
};

// How a match ended, for the listeners that report it.
enum class MatchEnding { Victory, GameOver, ChallengeOver };

struct MatchEnd {
    MatchEnding ending = MatchEnding::Victory;
    float matchSeconds = 0.0f;  // game time since the match started
    int levelTry = 0;           // the progress's try at this stage
};

}  // namespace Ombrel::Gameplay
