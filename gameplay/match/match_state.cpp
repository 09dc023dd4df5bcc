// match_state.cpp -- the names of the turn states and game modes.
#include "gameplay/match/match_state.h"

namespace Ombrel::Gameplay {

// Gives turn states and game modes their printable names; a value outside the enum yields "?" for
// a state and "Regular" for a mode.
const char* ToString(TurnState state) {
    switch (state) {
        case TurnState::Aiming:
            return "Aiming";
        case TurnState::Attacking:
            return "Attacking";
        case TurnState::UsingPowerup:
            return "UsingPowerup";
        case TurnState::Advancing:
            return "Advancing";
        case TurnState::GameOver:
            return "GameOver";
        case TurnState::Victory:
            return "Victory";
    }
    return "?";
}

const std::string& ModeName(Model::SaveFile::GameMode mode) {
    // Indexed by the mode's numeric value, so the order must follow the enum, and a new mode needs
    // both an entry and a higher bound below.
    static const std::string names[] = {"Regular", "Endless", "Challenge", "Emergency"};
    const int i = static_cast<int>(mode);
    return names[i >= 0 && i < 4 ? i : 0];
}

}  // namespace Ombrel::Gameplay
