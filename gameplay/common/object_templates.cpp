// object_templates.cpp -- looking recipes up by name.
#include "gameplay/common/object_templates.h"

#include "engine/core/log.h"

namespace Ombrel::Gameplay {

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
        engine::Log::Warning("object template \"" + name + "\" is not registered; using an empty object");
    }
    return _scene.CreateObject(name, parent);
}

}  // namespace Ombrel::Gameplay
