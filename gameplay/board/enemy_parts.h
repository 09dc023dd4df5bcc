// enemy_parts.h -- the optional parts of an enemy graphic that a wave row switches on: the
// shield (colliders on the Shield layer, bullets bounce off it) and the bomb.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

namespace Ombrel::Gameplay {

class EnemyShield final : public engine::Component {
public:
    engine::Handle<engine::SceneObject> Shield;
};

class EnemyBomb final : public engine::Component {
public:
    engine::Handle<engine::SceneObject> Bomb;
};

}  // namespace Ombrel::Gameplay
