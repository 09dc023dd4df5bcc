// stage_results.h -- the record of one match, filled by the match and read by the result screens.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Ombrel::Model::Gameplay {

struct StageResults {
    static constexpr std::string_view kQualifiedName = "Ombrel.Model.Gameplay.StageResults";
    std::int32_t earnedCoins = 0;
    std::int32_t earnedOrbs = 0;
    std::int32_t enemiesDestroyed = 0;
    std::map<std::string, std::int32_t> stats;  // statistic key -> count
    // Written only when the stage is won.
    float LastMatchTime = -1.0f;  // seconds from the start to the final kill
    std::string LastSelectedGunId = "null";
    std::int32_t LastWeaponPowerLevel = -1;
    std::int32_t LastStage = -1;

    void AddToStat(const std::string& stat, std::int32_t count) { stats[stat] += count; }
};

}  // namespace Ombrel::Model::Gameplay
