// game_mode.h -- the mode of the next match; stored as its 32-bit value.
#pragma once

#include <cstdint>

namespace Ombrel::Model::SaveFile {

enum class GameMode : std::int32_t { Regular = 0, Endless = 1, Challenge = 2, Emergency = 3 };

}  // namespace Ombrel::Model::SaveFile
