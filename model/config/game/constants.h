// constants.h -- the process-wide holder of the run-time game configuration.
#pragma once

#include <memory>

#include "model/config/game/game_config.h"

namespace Ombrel::Model {

struct Constants {
    // Published once by the application entry (a private, initialised copy of the loaded
    // asset); read-only afterwards, main thread only. Null before start-up.
    static inline std::shared_ptr<const GameConfig> Config;
};

}  // namespace Ombrel::Model
