// score_limits.cpp -- an upper bound per stage: every cell of the longest stage holds the
// best-paying enemy, shot with the best-paying gun under a gold booster in emergency mode.
#include "server/api/score_limits.h"

#include <algorithm>
#include <cmath>

#include "model/config/loader/designer_data.h"
#include "model/gameplay/enemy_spawn_pattern.h"
#include "model/gameplay/gun.h"
#include "model/gameplay/rewards/boosters.h"
#include "model/leaderboard/leaderboard_type.h"

namespace Bastion::Server {

namespace Gp = Ombrel::Model::Gameplay;
namespace Lb = Ombrel::Model::Leaderboard;

std::optional<BoardKind> ScoreLimits::Find(std::string_view name) const {
    for (const BoardKind& kind : boards) {
        if (kind.name == name) {
            return kind;
        }
    }
    return std::nullopt;
}

ScoreLimits DeriveScoreLimits(const Ombrel::Model::DesignerData& data) {
    const auto& config = data.config;
    int gold = 0;
    for (const auto& enemy : data.enemies) {
        gold = std::max(gold, enemy->goldReward.DefaultValue());
    }
    float gunFactor = 1.0f;
    int extraCoins = 0;
    for (const auto& gun : config.Guns) {
        gunFactor = std::max(gunFactor, gun->coinsMultiplier);
        extraCoins = std::max(extraCoins, gun->extraCoins);
    }
    float booster = 1.0f;  // boosters never stack
    for (const auto& b : config.Boosters) {
        if (const auto* goldBooster = dynamic_cast<const Gp::GoldBooster*>(b.get())) {
            booster = std::max(booster, goldBooster->Multiplier.DefaultValue());
        }
    }
    const float emergency =
        std::max(1.0f, config.EmergencyModeConfig.GoldMultiplier.DefaultValue());
    // As the match pays a kill, each factor rounded where the match rounds it.
    const double perKill = std::floor(
        emergency * std::floor(gunFactor * static_cast<float>(gold + extraCoins) * booster));

    int turns = 0;  // of the longest stage: one row of the board a turn
    for (const auto& pattern : data.spawnPatterns) {
        turns = std::max(turns, pattern->WaveCount());
    }
    const double stageCells = static_cast<double>(turns) * Gp::BOARD_COLUMNS;
    // A challenge round fills the board's rows once; a run goes on round after round.
    constexpr int kRoundTurns = Gp::ChallengesEnemySpawnPattern::ROWS;
    constexpr double kRoundCells = kRoundTurns * Gp::BOARD_COLUMNS;
    const double stageSeconds = std::max(1, turns) * kShortestTurnSeconds;
    const double roundSeconds = kRoundTurns * kShortestTurnSeconds;

    const double enemiesPerSecond = stageCells / stageSeconds;
    const double targetsPerSecond = kRoundCells / roundSeconds;
    ScoreLimits limits;
    limits.boards = {{
        {Lb::NameOf(Lb::LeaderboardType::MoneyEarned), std::max(stageCells, kRoundCells) * perKill,
         std::max(enemiesPerSecond, targetsPerSecond) * perKill},
        {Lb::NameOf(Lb::LeaderboardType::EnemiesDestroyed), stageCells, enemiesPerSecond},
        {Lb::NameOf(Lb::LeaderboardType::TargetsDestroyed), kRoundCells, targetsPerSecond},
    }};
    return limits;
}

}  // namespace Bastion::Server
