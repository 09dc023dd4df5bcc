// game_mode.h -- the mode of the next match; stored as its 32-bit value.
#pragma once

#include <cstdint>

namespace Ombrel::Model::SaveFile {

enum class GameMode : std::int32_t { Regular = 0, Endless = 1, Challenge = 2, Emergency = 3 };

// The mode the game plays: a stored mode it does not know (a newer game's) stays in the save as
// its number and plays as Regular.
constexpr GameMode EffectiveGameMode(GameMode stored) {
    const auto value = static_cast<std::int32_t>(stored);
    return value >= 0 && value <= static_cast<std::int32_t>(GameMode::Emergency)
               ? stored
               : GameMode::Regular;
}

}  // namespace Ombrel::Model::SaveFile
