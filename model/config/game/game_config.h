// game_config.h -- the one designer data asset holding every tunable of the game.
//
// The application entry copies the loaded asset, calls Initialize on the copy and publishes
// it in Constants::Config; nothing writes it afterwards. Copies share their (read-only) assets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/config/game/iap.h"
#include "model/config/game/mode_configs.h"
#include "model/gameplay/booster.h"
#include "model/gameplay/character.h"
#include "model/gameplay/gun.h"
#include "model/gameplay/wall.h"

namespace Ombrel::Model::Gameplay {
class LevelRewards;
}

namespace Ombrel::Model {

class GameConfig {
public:
    Asset<Gameplay::Wall> Wall;
    std::vector<Asset<Gameplay::Gun>> Guns;              // id = asset name
    std::vector<Asset<Gameplay::Character>> Characters;  // id = asset name
    // Shared: its parsed item list is built once per run, whichever copy asks first.
    std::shared_ptr<Gameplay::LevelRewards> Rewards;
    std::vector<Asset<Iap>> InAppPurchases;  // orbs-for-coins exchanges
    std::vector<Asset<Iap>> OrbPurchases;    // real-money products
    std::vector<Asset<Gameplay::Booster>> Boosters;
    Model::DisplayConfig DisplayConfig;
    Gameplay::RemoteString ExperimentName;     // "experiment_name" of analytics events
    Gameplay::RemoteString ExperimentVariant;  // "experiment_variant"
    Gameplay::RemoteInt RewardedAdsBonusMultiplier;
    Gameplay::RemoteInt StartingCoins;
    Gameplay::RemoteInt StartingOrbs;
    Gameplay::RemoteInt OrbsEarnedPerStage;
    Gameplay::RemoteInt BoostersFrequencyInHours;
    Gameplay::RemoteInt BulletsUpgradeBaseCost;
    Gameplay::RemoteFloat BulletsUpgradeMultiplier;
    Gameplay::RemoteInt UnlockRandomWeaponBaseCost;
    Gameplay::RemoteFloat UnlockRandomWeaponMultiplier;
    Model::AdConfig AdConfig;
    bool TutorialsEnabled = true;
    Model::TutorialsConfig TutorialsConfig;
    Model::InGameSettings InGameSettings;
    Model::DailyRewardConfig DailyRewardConfig;
    Model::EmergencyModeConfig EmergencyModeConfig;
    Model::ChallengesModeConfig ChallengesModeConfig;
    Model::EndlessModeConfig EndlessModeConfig;
    Gameplay::RemoteInt RouletteAvailableAfterStage;

    // Builds the id lookups, in list order. A repeated name throws std::invalid_argument.
    void Initialize();
    // Throw std::out_of_range for an id that is not configured (or before Initialize).
    Asset<Gameplay::Gun> GetGun(const std::string& gunId) const;
    Asset<Gameplay::Character> GetCharacter(const std::string& characterId) const;
    bool HasGun(const std::string& gunId) const { return _guns.count(gunId) > 0; }

    // BulletsUpgradeBaseCost + floor(BulletsUpgradeMultiplier * bulletsLevel).
    std::int32_t GetBulletsUpgradeCost(int bulletsLevel) const;
    // UnlockRandomWeaponBaseCost + floor(UnlockRandomWeaponMultiplier * (weaponCount - 1)).
    std::int32_t GetUnlockRandomWeaponCost(int weaponCount) const;

    // One remote key resolved now, `def` when it has no value.
    std::int32_t RemoteInt(const std::string& name, std::int32_t def) const;
    float RemoteFloat(const std::string& name, float def) const;
    std::string RemoteString(const std::string& name, const std::string& def) const;

private:
    std::map<std::string, Asset<Gameplay::Gun>> _guns;
    std::map<std::string, Asset<Gameplay::Character>> _characters;
};

}  // namespace Ombrel::Model
