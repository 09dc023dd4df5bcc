// player_path.cpp -- the typical player's upgrades, stage by stage.
#include "player_path.h"

#include "model/gameplay/rewards/level_rewards.h"

namespace balance {

using Ombrel::Model::GameConfig;
using Ombrel::Model::Gameplay::GridSummary;

namespace {
constexpr const char* kStarterGun = "Submachine Gun";
}

PlayerPath::PlayerPath(const GameConfig& config)
    : _config(config), _gun(config.GetGun(kStarterGun)) {
    _state.gunId = kStarterGun;
    _state.coins = config.StartingCoins.Value();
    // Makes State() consistent even before the first EnterStage.
    Refresh();
}

void PlayerPath::EnterStage(int stage) {
    _progress.currentStage = stage;
    if (_config.Rewards)
        _config.Rewards->GiveAllRewards(_progress, _config);
    // Taken over before buying, because the upgrade cost depends on the extra shots.
    _state.extraShots = _progress.GetWeaponProgress(kStarterGun).extraShots;
    // Buys until the next level costs more than what is left, asking for the price again after
    // each purchase. Costs must be above zero, or the loop would not end.
    while (_state.coins >= _gun->GetUpgradeCost(_state.powerLevel, _state.extraShots)) {
        _state.coins -= _gun->GetUpgradeCost(_state.powerLevel, _state.extraShots);
        ++_state.powerLevel;
    }
    Refresh();
}

void PlayerPath::WinStage(const GridSummary& stage) {
    const float perPiece = _gun->coinsMultiplier;
    const auto gold = static_cast<float>(stage.gold + static_cast<std::int64_t>(stage.enemies) *
                                                          _gun->extraCoins);
    // The fraction is dropped: a multiplier of 1.5 on 7 gold adds 10 coins. They are spent at the
    // next EnterStage.
    _state.coins += static_cast<int>(perPiece * gold);
}

// Has to run after a change to powerLevel or extraShots, from which these figures are derived.
void PlayerPath::Refresh() {
    _state.shots = _gun->GetShots(_state.extraShots);
    _state.bulletPower = _gun->GetBulletPower(0, _state.powerLevel);
    _state.attack = _gun->GetAttackPower(_state.powerLevel, _state.extraShots);
}

}  // namespace balance
