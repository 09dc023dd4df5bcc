// enemy_kind_templates.h -- the parts that make enemy kinds differ, put on the common enemy
// graphics: the flyers' coming and going, the challenge target's hit count, the bomb's blast.
#pragma once

#include "engine/scene/scene.h"

namespace Ombrel::Gameplay {

struct EnemyKindTemplateNames {
    static constexpr const char* BOMB_EXPLOSION = "fx_bomb_explosion";
    static constexpr const char* TARGET = "piece_target";
    static constexpr const char* BOMB_EXPLOSION_SFX = "sfx_bomb_explosion";
    static constexpr const char* BLAST_ART = "fx_bomb_blast";  // its frames, 14 a second
    static constexpr const char* FLYER_SFX = "sfx_flyer_whoosh";
};

// After the common graphics and effects are registered.
void RegisterEnemyKindTemplates(engine::Scene& scene);

}  // namespace Ombrel::Gameplay
