// scene_object.cpp -- activation, layers and attaching components.
#include "engine/scene/scene_object.h"

#include "engine/core/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace engine {

// Applies changes to an object's activation, layer and survival flag, and takes ownership of new
// components. Activation and attachment go on to the scene, which refreshes the subtree or wakes
// the component; the other settings are just stored.
SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    // An object already being removed only records the flag; its hierarchy is not refreshed.
    if (_removing)
        return;
    Transform* parent = _transform->Parent();
    // A root has no parent to hold it inactive, so it counts as having an active one.
    GetScene().RefreshActive(*this, parent ? parent->GetObject().ActiveInHierarchy() : true);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("SetLayer: layer " + std::to_string(layer) + " of \"" + _name +
                   "\" is outside 0-31");
        return;
    }
    _layer = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : _transform->_children)
        child->GetObject().SetLayerRecursively(layer);
}

void SceneObject::SetSurvivesSceneChange(bool survives) {
    _transform->Root().GetObject()._survives = survives;
}

bool SceneObject::SurvivesSceneChange() const {
    return _transform->Root().GetObject()._survives;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, unsigned phases) {
    Component& ref = *component;
    // Back pointer and ownership are in place before the scene is told, because the component may
    // wake inside that call.
    ref._object = this;
    ref._phases = phases;
    _components.push_back(std::move(component));
    GetScene().OnComponentAttached(ref, phases);
    return ref;
}

}  // namespace engine
