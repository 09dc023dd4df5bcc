// object_templates.cpp -- looking recipes up by name.
#include "gameplay/common/object_templates.h"

#include "engine/core/log.h"

namespace Ombrel::Gameplay {

// Builds scene objects from recipes stored by name and lets later code extend a recipe in place.
// Instantiate runs whatever the map holds, so steps added by Decorate affect only objects made
// afterwards.
engine::SceneObject& ObjectTemplates::Instantiate(const std::string& name,
                                                  engine::Transform* parent) {
    auto it = _recipes.find(name);
    if (it != _recipes.end()) {
        engine::SceneObject& made = it->second(_scene, parent);
        made.SetName(name);
        return made;
    }
    if (!name.empty() && !_warned[name]) {
        _warned[name] = true;
        engine::Log::Warning("object template \"" + name +
                             "\" is not registered; using an empty object");
    }
    return _scene.CreateObject(name, parent);
}

bool ObjectTemplates::Decorate(const std::string& name,
                               std::function<void(engine::Scene&, engine::SceneObject&)> step) {
    auto it = _recipes.find(name);
    if (it == _recipes.end())
        return false;
    // The old recipe moves into the new closure before the entry is overwritten, so steps nest:
    // decorating with A, then B, runs recipe, A, B.
    it->second = [inner = std::move(it->second), step = std::move(step)](
                     engine::Scene& scene, engine::Transform* parent) -> engine::SceneObject& {
        engine::SceneObject& made = inner(scene, parent);
        step(scene, made);
        return made;
    };
    return true;
}

}  // namespace Ombrel::Gameplay
