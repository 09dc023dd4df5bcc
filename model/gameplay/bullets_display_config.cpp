// bullets_display_config.cpp -- bullet materials by power level.
#include "model/gameplay/bullets_display_config.h"

namespace Ombrel::Model::Gameplay {
namespace {

// Non-negative remainder, so a negative level still picks an entry.
int Wrap(int value, int size) {
    int r = value % size;
    return r < 0 ? r + size : r;
}

}  // namespace

Ombrel::Gameplay::BulletMaterials BulletsDisplayConfig::ForPowerLevel(int powerLevel) const {
    Ombrel::Gameplay::BulletMaterials result;
    const int m = static_cast<int>(BulletMaterials.size());
    const int g = static_cast<int>(BulletGfxMaterials.size());
    if (m > 0)
        result.Bullet = BulletMaterials[Wrap(powerLevel, m)];
    if (m > 0 && g > 0)
        result.BulletGfx = BulletGfxMaterials[Wrap(powerLevel / m, g)];
    return result;
}

}  // namespace Ombrel::Model::Gameplay
