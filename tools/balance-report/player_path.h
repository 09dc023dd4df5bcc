// player_path.h -- the typical player of the balance report: starter gun, every stage won,
// all coins spent on the gun's power, extra shots from the level rewards.
#pragma once

#include <string>

#include "model/config/game/game_config.h"
#include "model/gameplay/grid_summary.h"
#include "model/progress/game_progress.h"

namespace balance {

struct PlayerState {
    std::string gunId;
    int powerLevel = 0;
    int extraShots = 0;
    int shots = 0;
    int bulletPower = 0;  // of the gun's first bullet
    int attack = 0;
    int coins = 0;
};

class PlayerPath {
public:
    explicit PlayerPath(const Ombrel::Model::GameConfig& config);

    // Before playing `stage`: the level rewards up to it are in, upgrades bought.
    void EnterStage(int stage);
    // Collects the stage's gold and the orbs are ignored.
    void WinStage(const Ombrel::Model::Gameplay::GridSummary& stage);
    const PlayerState& State() const { return _state; }

private:
    void Refresh();

    const Ombrel::Model::GameConfig& _config;
    Ombrel::Model::SaveFile::GameProgress _progress;  // level rewards are replayed into it
    Ombrel::Model::Gameplay::Asset<Ombrel::Model::Gameplay::Gun> _gun;
    PlayerState _state;
};

}  // namespace balance
