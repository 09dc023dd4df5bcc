// match_templates.h -- the look of the match: every object template a match creates (pieces
// with their canvas, enemy graphics with shield and bomb parts, bullets per template with body
// and glow, aim lines, the characters, effects) and the bullet materials, registered on a
// scene. Art comes from MatchArt; with art off the same objects exist without sprites.
#pragma once

#include "engine/scene/scene.h"
#include "model/config/game/game_config.h"

namespace Ombrel::Gameplay {

// Names of templates the match code asks for.
struct TemplateNames {
    static constexpr const char* PIECE = "piece";
    static constexpr const char* AIM_LINE = "aim_line";
    static constexpr const char* HIT_EFFECT = "fx_hit_spark";
    static constexpr const char* NEXT_POSITION = "next_position_marker";
    static constexpr const char* WALL_HIT = "fx_wall_hit";
};

// Registers every template and material on `scene`. Bullet templates come from the guns of
// `config` (and the templates their modifiers spawn).
void RegisterMatchTemplates(engine::Scene& scene, const Model::GameConfig& config);

}  // namespace Ombrel::Gameplay
