// powerup_fixture.h -- a whole headless match with the powerups installed, boards laid out by
// hand, and the sounds the effects ask for counted.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/common/match_feedback.h"
#include "gameplay/common/powerup_stats.h"
#include "gameplay/powerups/powerup_look.h"
#include "model/gameplay/powerup_action.h"
#include "tests/gameplay/match/controller_fixture.h"

namespace Ombrel::Gameplay::Testing {

namespace Actions = Model::Gameplay::PowerupsActions;

inline Asset<Actions::BomberPowerup> Bomber() {
    auto a = std::make_shared<Actions::BomberPowerup>();
    a->name = "powerup_bomber";
    a->BomberTemplate = "backup_bomber";
    a->BombExplosionTemplate = "backup_bomb";
    return a;
}
inline Asset<Actions::MineFieldPowerup> Mines() {
    auto a = std::make_shared<Actions::MineFieldPowerup>();
    a->name = "powerup_mines";
    a->MineTemplate = "backup_mine";
    return a;
}
inline Asset<Actions::FreezePowerup> Freeze(float percentage = 0.5f) {
    auto a = std::make_shared<Actions::FreezePowerup>();
    a->name = "powerup_freeze";
    a->FreezeTemplate = "status_frozen";
    a->FreezeBossTemplate = "status_frozen_boss";
    a->FreezeBreeze = "fx_freeze_breeze";
    a->FreezePercentage = percentage;
    return a;
}
inline Asset<Actions::RocketsPowerup> Rockets() {
    auto a = std::make_shared<Actions::RocketsPowerup>();
    a->name = "powerup_rockets";
    a->RocketTemplate = "backup_rocket";
    return a;
}
inline Asset<Actions::RobotLasersPowerup> Lasers() {
    auto a = std::make_shared<Actions::RobotLasersPowerup>();
    a->name = "powerup_lasers";
    a->LasersTemplate = "backup_laser_robot";
    return a;
}
inline Asset<Actions::BlobPowerup> Blob() {
    auto a = std::make_shared<Actions::BlobPowerup>();
    a->name = "powerup_blob";
    a->BlobProjectileTemplate = "backup_blob_projectile";
    a->BlobTemplate = "backup_blob";
    return a;
}

struct PowerupFixture {
    explicit PowerupFixture(MatchSetup s = Empty(), bool start = true) : f(s) {
        // Dash carries the rockets and the bomber, as in the shipped data.
        auto dash = std::make_shared<Model::Gameplay::Character>(*f.config->Characters[0]);
        dash->powerup1.action = Rockets();
        dash->powerup2.action = Bomber();
        f.config->Characters[0] = dash;
        f.config->Initialize();
        InstallPowerups(f.scene, f.Gc());
        MatchFeedback::Of(f.scene).playSfxNamed = [this](const std::string& e) { ++sounds[e]; };
        if (start)
            f.Start();
    }
    // One piece to hold the first turn (see Ready), then nothing.
    static MatchSetup Empty() {
        MatchSetup s;
        s.waves = {"n.....", "......", "......"};
        return s;
    }
    // The shooter's turn on an empty board for the test to lay its own. The match never idles
    // on an empty board in aiming (it advances at once), so the first row's piece holds the
    // turn and is then taken off without a death the match would hear of.
    bool Ready() {
        if (!f.WaitForAim())
            return false;
        for (const auto& h : f.Gc().ActivePieces())
            if (Piece* piece = h.Get())
                engine::DestroyImmediate(&piece->GetObject());
        return true;
    }

    Asset<Model::Gameplay::Enemy> Enemy(int health, int width = 1, std::string graphic = {}) {
        auto e = std::make_shared<Model::Gameplay::Enemy>(*MakeEnemy(
            "enemy_" + std::to_string(health) + "_" + std::to_string(width), health, width, 1));
        if (!graphic.empty())
            e->templates = {graphic};
        return e;
    }
    // The pieces standing (the list may still hold the handle of the one Ready took off).
    std::vector<Piece*> Pieces() {
        std::vector<Piece*> out;
        for (const auto& h : f.Gc().ActivePieces())
            if (Piece* piece = h.Get())
                out.push_back(piece);
        return out;
    }
    Piece& Place(const Asset<Model::Gameplay::Enemy>& type, int column, int row) {
        Model::Gameplay::EnemySpawn cell;
        cell.Type = type;
        return *f.Gc().AddPiece(cell, column, row);
    }
    // Runs a powerup the way the backups do, until the match leaves the powerup state.
    bool Use(const Asset<Actions::PowerupAction>& action, double limit = 20.0) {
        if (!f.WaitForAim())
            return false;
        f.Gc().StartRoutine(f.Gc().UsePowerup(action));
        return f.RunUntil([&] { return f.M().turn != GameController::State::UsingPowerup; }, limit);
    }
    int Runs(const std::string& name) { return PowerupStats::Of(f.scene).runs[name]; }

    ControllerFixture f;
    std::map<std::string, int> sounds;
};

}  // namespace Ombrel::Gameplay::Testing
