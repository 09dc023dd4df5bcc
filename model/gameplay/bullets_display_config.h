// bullets_display_config.h -- bullet colours by power upgrade level.
#pragma once

#include <string>
#include <vector>

namespace Ombrel::Gameplay {

// The render materials of one bullet: its body and its glow.
struct BulletMaterials {
    std::string Bullet;
    std::string BulletGfx;
    bool operator==(const BulletMaterials&) const = default;
};

}  // namespace Ombrel::Gameplay

namespace Ombrel::Model::Gameplay {

struct BulletsDisplayConfig {
    std::vector<std::string> BulletMaterials;  // body, changes every level
    std::vector<std::string>
        BulletGfxMaterials;  // glow, changes every BulletMaterials.size() levels

    // Body = BulletMaterials[p mod M], glow = BulletGfxMaterials[(p div M) mod G]; an empty list
    // gives an empty name.
    Ombrel::Gameplay::BulletMaterials ForPowerLevel(int powerLevel) const;
};

}  // namespace Ombrel::Model::Gameplay
