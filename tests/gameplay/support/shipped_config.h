// shipped_config.h -- the designer data the game ships (assets/data), loaded once per suite.
// The suite's CMake defines BB_DATA_DIR.
#pragma once

#include <memory>

#include "model/config/loader/designer_data.h"

namespace Ombrel::Gameplay::Testing {

inline std::shared_ptr<const Model::GameConfig> ShippedConfig() {
    static std::shared_ptr<const Model::GameConfig> config = [] {
        auto c = std::make_shared<Model::GameConfig>(Model::LoadDesignerData(BB_DATA_DIR).config);
        c->Initialize();
        return c;
    }();
    return config;
}

}  // namespace Ombrel::Gameplay::Testing
