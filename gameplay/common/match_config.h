// match_config.h -- the configuration the match plays with, for objects created during play
// (pieces read the graphics cycle and the colour cycle from it). The match controller sets it
// when a match is initialised; with none set, designer defaults apply.
#pragma once

#include "engine/scene/scene.h"
#include "model/config/game/game_config.h"

namespace Ombrel::Gameplay {

class MatchConfig final : public engine::SceneExtension {
public:
    explicit MatchConfig(engine::Scene&) {}
    static MatchConfig& Of(engine::Scene& scene) { return scene.GetExtension<MatchConfig>(); }

    // Borrowed; must outlive the match's objects.
    const Model::GameConfig* config = nullptr;
};

}  // namespace Ombrel::Gameplay
