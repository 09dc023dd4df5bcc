// piece_of.h -- the live piece a trigger's other collider belongs to, if any.
#pragma once

#include "engine/physics/contact_receiver.h"
#include "engine/scene/scene_object.h"
#include "gameplay/board/piece.h"

namespace Ombrel::Gameplay {

inline Piece* PieceOf(const engine::physics::Collision& c) {
    engine::SceneObject* other = c.OtherObject();
    return other ? other->GetComponentInParent<Piece>() : nullptr;
}

}  // namespace Ombrel::Gameplay
