// layers.h -- the collision layers of the match and which of them collide.
#pragma once

#include "engine/physics/collision_matrix.h"

namespace Ombrel::Gameplay {

struct Layers {
    static constexpr int Level = 8;   // the playfield's side walls and ceiling
    static constexpr int Piece = 9;
    static constexpr int Bullet = 10;
    static constexpr int Wall = 11;  // the player's wall: the bottom boundary's triggers
    static constexpr int SniperBullet = 12;
    static constexpr int Shield = 14;

    // Names the layers in the engine's table ("Level", "Piece", ..., "Shield").
    static void Register();
    // Bullets hit level, pieces and shields and are seen by the wall's triggers; never each
    // other. Piercing bullets pass through pieces. Layer 0 (triggers of piercing bullets,
    // effects) meets pieces.
    static engine::physics::CollisionMatrix CollisionMatrix();
};

}  // namespace Ombrel::Gameplay
