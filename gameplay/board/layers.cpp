// layers.cpp -- the layer table and the collision matrix.
#include "gameplay/board/layers.h"

#include "engine/scene/layers.h"

namespace Ombrel::Gameplay {

// The names go in under the same constants the matrix uses, so a new layer needs a constant, a
// name here and its pairs below.
void Layers::Register() {
    engine::Layers::SetName(Level, "Level");
    engine::Layers::SetName(Piece, "Piece");
    engine::Layers::SetName(Bullet, "Bullet");
    engine::Layers::SetName(Wall, "Wall");
    engine::Layers::SetName(SniperBullet, "SniperBullet");
    engine::Layers::SetName(Shield, "Shield");
}

engine::physics::CollisionMatrix Layers::CollisionMatrix() {
    // Only the listed pairs are meant to collide. No pair joins Piece with Piece or Wall, so
    // pieces do not collide with each other or the wall.
    return engine::physics::CollisionMatrix::FromPairs({
        {Bullet, Level},
        {Bullet, Piece},
        {Bullet, Shield},
        {Bullet, Wall},
        {SniperBullet, Level},
        {SniperBullet, Shield},
        {SniperBullet, Wall},
        {0, Piece},
    });
}

}  // namespace Ombrel::Gameplay
