// stage_totals.h -- which weekly totals a finished stage adds to: coins always; the destroyed
// enemies to the targets board in the challenge mode and to the enemies board otherwise (a
// victory is never a challenge run's end).
#pragma once

#include "model/leaderboard/leaderboard_type.h"

namespace Ombrel::Model::Leaderboard {

struct StageTotals {
    int coins = 0;
    LeaderboardType enemiesBoard = LeaderboardType::EnemiesDestroyed;
    int enemies = 0;
};

constexpr StageTotals TotalsOfVictory(int earnedCoins, int enemiesDestroyed) {
    return {earnedCoins, LeaderboardType::EnemiesDestroyed, enemiesDestroyed};
}

constexpr StageTotals TotalsOfLoss(int earnedCoins, int enemiesDestroyed, bool challengeMode) {
    return {earnedCoins,
            challengeMode ? LeaderboardType::TargetsDestroyed : LeaderboardType::EnemiesDestroyed,
            enemiesDestroyed};
}

}  // namespace Ombrel::Model::Leaderboard
