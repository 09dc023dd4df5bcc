// template_parts.h -- the two bricks every object recipe is built from: a sprite on an object
// and a child placed in its parent.
#pragma once

#include <utility>

#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Ombrel::Gameplay::TemplateParts {

inline engine::SpriteRenderer& AddSprite(engine::SceneObject& obj, engine::SpritePtr sprite,
                                         int sorting,
                                         engine::Color color = engine::Color::White()) {
    auto& r = obj.AddComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.sortingOrder = sorting;
    r.color = color;
    return r;
}

inline engine::SceneObject& Child(engine::Scene& scene, engine::SceneObject& parent,
                                  const char* name, engine::Vector2 local = {}) {
    engine::SceneObject& c = scene.CreateObject(name, &parent.GetTransform());
    c.GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
    return c;
}

}  // namespace Ombrel::Gameplay::TemplateParts
