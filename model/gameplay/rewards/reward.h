// reward.h -- item rewards: coins, a gun, a character, a random-gun token, a bullet-upgrade
// token. Each grants itself to the player's progress.
#pragma once

#include <string>

#include "model/config/remote/remote_values.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/character.h"
#include "model/gameplay/gun.h"

namespace Ombrel::Model::SaveFile {
class GameProgress;
}

namespace Ombrel::Model::Gameplay::Rewards {

class Reward {
public:
    std::string name;  // asset name, what the remote reward list refers to
    std::string icon;
    std::string message;  // localisation term
    virtual ~Reward() = default;
    virtual void GiveReward(SaveFile::GameProgress& progress) const = 0;
};

class CoinReward : public Reward {
public:
    RemoteInt CoinAmmount;
    void GiveReward(SaveFile::GameProgress& progress) const override;
};

// Unlocks the gun if it is still locked.
class GunReward : public Reward {
public:
    Asset<Gun> gun;
    void GiveReward(SaveFile::GameProgress& progress) const override;
};

class CharacterReward : public Reward {
public:
    Asset<Character> character;
    void GiveReward(SaveFile::GameProgress& progress) const override;
};

// A token spent on the weapon screen to unlock a random weapon.
class RandomGunReward : public Reward {
public:
    void GiveReward(SaveFile::GameProgress& progress) const override;
};

// A token the upgrade screen needs for a bullets upgrade.
class BulletUpgradeReward : public Reward {
public:
    void GiveReward(SaveFile::GameProgress& progress) const override;
};

}  // namespace Ombrel::Model::Gameplay::Rewards
