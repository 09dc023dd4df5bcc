// gun.h -- a weapon: how many bullets a volley holds, how strong and fast they are, what its
// upgrades cost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "model/config/remote/remote_values.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"
#include "model/gameplay/bullet_generator.h"
#include "model/gameplay/bullet_template.h"
#include "model/gameplay/shake_preset.h"

namespace Ombrel::Model::Gameplay {

struct Gun {
    // One bullet of every shot.
    struct Bullet {
        Asset<BulletTemplate> bulletTemplate;
        RemoteInt BasePower;        // damage before upgrades
        RemoteInt PowerMultiplier;  // damage added per power upgrade
        float speed = 5.0f;         // world units per second
        // Degrees, counter-clockwise from the aim direction; fans multi-bullet guns.
        float angleOffset = 0.0f;
        float indicatorWidth = 0.1f;         // aim line width
        float indicatorMaxDistance = 10.0f;  // aim line length limit
        std::string indicatorTexture;
        float indicatorTileSize = 1.0f;  // horizontal tiling of the texture

        int GetBulletPower(int upgradedPower) const;
    };

    std::string name;  // asset name, the weapon's id ("Submachine Gun" is the starter)
    std::string localizableName;
    std::string localizableDescription;
    std::string weaponTemplate;
    std::string muzzleVfx;  // muzzle flash at the start of each volley
    std::string uiTemplate;
    std::string icon;
    std::string characterSprite;
    std::string powerSprite;  // also beside the attack power in the HUD
    std::string inGameSpriteOn;
    std::string inGameSpriteOff;
    Asset<AudioEvent> aimSfx;
    Asset<AudioEvent> shootSfx;
    Asset<AudioEvent> bulletBounceSfx;
    Asset<ShakePreset> shootShake;
    RemoteInt baseShots;       // shots per volley before upgrades
    RemoteInt maxShots;        // the cap upgrades cannot pass
    float firingSpeed = 0.1f;  // seconds of game time between two shots
    float bulletCostModifier = 1.0f;
    std::vector<Bullet> bullets;  // every shot fires one bullet per entry
    std::int32_t extraCoins = 0;  // added to every destroyed enemy's gold
    float coinsMultiplier = 1.0f;

    int GetShots(int upgradedShots) const;
    int GetBulletPower(int bulletIndex, int upgradedPower) const;
    // Sum over the bullets of power x shots: the number the HUD and upgrade screen show.
    int GetAttackPower(int upgradedPower, int upgradedShots) const;
    // round(bulletCostModifier * (10 * upgradedPower + 150) * shots), halves to even.
    int GetUpgradeCost(int upgradedPower, int upgradedShots) const;
};

}  // namespace Ombrel::Model::Gameplay
