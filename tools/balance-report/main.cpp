// balance-report -- prints, for a range of stages, what the stage generator puts on the board
// beside the attack power of a player who follows a typical upgrade path, so the difficulty
// curve can be read (and diffed after a data change).
//
// The typical player: plays with the starter gun, wins every stage at the first try, collects
// the base gold of every piece, and spends it all on the gun's power upgrade whenever it can
// pay for one. Shots grow with the level rewards. Encounters are drawn with the tick counter
// fixed to the stage number, so the report is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/cli/command_line.h"
#include "gameplay/powerups/launched_damage.h"
#include "model/config/loader/designer_data.h"
#include "model/gameplay/grid_summary.h"
#include "model/gameplay/tick_counter.h"
#include "player_path.h"

namespace {

using namespace Ombrel::Model;
using namespace Ombrel::Model::Gameplay;

struct Options {
    std::string dataDir = BB_DEFAULT_DATA_DIR;
    int from = 0;
    int to = 60;
    bool csv = false;
};

// What the starter character's two backups (six rockets, the bomber's half board), each used
// once on a board as full as the waves make it (eight rows of the stage's average row), take off
// the stage's total health: an upper bound (every rocket finds a piece, the bombs every piece).
double BackupShare(const GridSummary& g) {
    if (g.enemies <= 0 || g.totalHealth <= 0 || g.waves <= 0)
        return 0.0;
    constexpr int kRowsBeforeTheWall = 8;
    const int onBoard = std::min(
        g.enemies, static_cast<int>(std::ceil(static_cast<double>(g.enemies) * kRowsBeforeTheWall /
                                              static_cast<double>(g.waves))));
    using Ombrel::Gameplay::LaunchedDamages;
    const double average = static_cast<double>(g.totalHealth) / g.enemies;
    const double rocket = std::ceil(LaunchedDamages::ROCKET.normal * average);
    const double bomb = std::ceil(LaunchedDamages::BOMB.normal * average);
    const double damage = std::min(6, onBoard) * rocket + std::min(27, onBoard) * bomb;
    return std::min(1.0, damage / static_cast<double>(g.totalHealth));
}

void PrintHeader(bool csv) {
    if (csv) {
        std::printf(
            "stage,pattern,waves,enemies,total_health,max_health,shields,bombs,bosses,encounters,"
            "gold,"
            "gun,power_level,shots,bullet_power,attack,coins_after,health_per_attack,hits_for_"
            "toughest,health_per_wave_per_attack,backup_share\n");
        return;
    }
    std::printf(
        "%5s  %-20s %5s %7s %9s %7s %7s %5s %6s %4s %6s | %5s %5s %6s %7s %8s %9s %8s %8s %7s\n",
        "stage", "pattern", "waves", "enemies", "health", "max_hp", "shields", "bombs", "bosses",
        "enc", "gold", "power", "shots", "bullet", "attack", "coins", "hp/attack", "hits_max",
        "per_wave", "backups");
}

void PrintRow(bool csv, int stage, const std::string& pattern, const GridSummary& g, int encounters,
              const balance::PlayerState& p) {
    const double perAttack = p.attack > 0 ? static_cast<double>(g.totalHealth) / p.attack : 0.0;
    const double hitsMax =
        p.bulletPower > 0 ? static_cast<double>(g.maxHealth) / p.bulletPower : 0.0;
    const double perWave = g.waves > 0 ? perAttack / g.waves : 0.0;
    if (csv) {
        std::printf("%d,%s,%d,%d,%lld,%d,%d,%d,%d,%d,%lld,%s,%d,%d,%d,%d,%d,%.2f,%.1f,%.2f,%.3f\n",
                    stage, pattern.c_str(), g.waves, g.enemies,
                    static_cast<long long>(g.totalHealth), g.maxHealth, g.shields, g.bombs,
                    g.bosses, encounters, static_cast<long long>(g.gold), p.gunId.c_str(),
                    p.powerLevel, p.shots, p.bulletPower, p.attack, p.coins, perAttack, hitsMax,
                    perWave, BackupShare(g));
        return;
    }
    std::printf(
        "%5d  %-20s %5d %7d %9lld %7d %7d %5d %6d %4d %6lld | %5d %5d %6d %7d %8d %9.2f %8.1f "
        "%8.2f %6.1f%%\n",
        stage, pattern.c_str(), g.waves, g.enemies, static_cast<long long>(g.totalHealth),
        g.maxHealth, g.shields, g.bombs, g.bosses, encounters, static_cast<long long>(g.gold),
        p.powerLevel, p.shots, p.bulletPower, p.attack, p.coins, perAttack, hitsMax, perWave,
        100.0 * BackupShare(g));
}

int Run(const Options& options) {
    DesignerData data = LoadDesignerData(options.dataDir);
    GameConfig config = data.config;
    config.Initialize();

    balance::PlayerPath path(config);
    PrintHeader(options.csv);
    for (int stage = options.from; stage <= options.to; ++stage) {
        const EnemySpawnPattern& pattern = config.InGameSettings.FindSpawnPattern(stage);
        WaveGrid grid;
        {
            ScopedTickSource ticks([stage] { return stage; });
            grid = pattern.GetEnemies(stage);
        }
        EnemySpawnPattern withoutEncounters = pattern;
        withoutEncounters.encounters.clear();
        const int encounters = CountDifferentCells(grid, withoutEncounters.GetEnemies(stage));
        const GridSummary summary = Summarize(grid, stage);

        path.EnterStage(stage);
        PrintRow(options.csv, stage, pattern.name, summary, encounters, path.State());
        path.WinStage(summary);
    }
    if (!options.csv) {
        std::printf(
            "\nhp/attack: the stage's total health over one volley's attack (every bullet hitting "
            "once).\n"
            "per_wave: hp/attack over the waves, what one turn has to clear.\n"
            "hits_max: bullet hits the toughest piece takes. Player: %s, all gold spent on its "
            "power.\n"
            "backups: the most of the stage's health the rockets and the bomber, once each, can "
            "take from\na board eight rows full (the soak's totals give the share played).\n",
            path.State().gunId.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    engine::cli::CommandLine app{
        "Bounce Bastion balance report: each stage's grid beside the player's attack power"};
    app.AddOption("--data", options.dataDir, "designer data folder").ExistingDirectory();
    app.AddOption("--from", options.from, "first stage (0-based)").NonNegative();
    app.AddOption("--to", options.to, "last stage (0-based)").NonNegative();
    app.AddFlag("--csv", options.csv, "comma-separated output");
    if (auto exit = app.Parse(argc, argv))
        return *exit;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "balance-report: %s\n", e.what());
        return 1;
    }
}
