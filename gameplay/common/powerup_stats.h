// powerup_stats.h -- the damage the powerups dealt in this scene and how often each ran, for
// the match summary and the balancing report. Reset with each new match.
#pragma once

#include <map>
#include <string>

#include <algorithm>

#include "engine/scene/scene.h"

namespace Ombrel::Gameplay {

class PowerupStats final : public engine::SceneExtension {
public:
    explicit PowerupStats(engine::Scene&) {}
    static PowerupStats& Of(engine::Scene& scene) { return scene.GetExtension<PowerupStats>(); }

    long long damage = 0;  // health taken off pieces by powerups and what they left (sums of
                           // near-saturated health overflow an int)
    std::map<std::string, int> runs;  // powerup asset name -> times run

    // A hit of `amount` on a piece that had `health` left.
    void Count(int health, int amount) { damage += std::clamp(health, 0, std::max(amount, 0)); }
    void Reset() {
        damage = 0;
        runs.clear();
    }
};

}  // namespace Ombrel::Gameplay
