// scene_object.h -- a named object of the scene tree: active flag, layer, transform
// and components. Created and destroyed only through its Scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_type.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string_view name) { _name = name; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every parent active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Layer 0-31 (see Layers for names). Out-of-range values are refused with an error.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    // Roots marked so stay when the scene changes (Scene::ChangeScene); marking a child
    // marks its root, as only whole trees survive.
    void SetSurvivesSceneChange(bool survives);
    bool SurvivesSceneChange() const;

    Transform& GetTransform() const { return *_transform; }
    Handle<SceneObject> GetHandle() const { return Handle<SceneObject>(this); }

    // Adds a component (constructed with `args`); it wakes at once when the object is
    // active in the hierarchy.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // The first component of type T (or derived), nullptr when none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T& GetOrAddComponent();
    // This object first, then its descendants depth-first; inactive objects are skipped
    // unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const;

    int ComponentCount() const { return static_cast<int>(_components.size()); }
    Component* GetComponentAt(int index) const {
        return _components[static_cast<std::size_t>(index)].get();
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    SceneObject() = default;

    Component& Attach(std::unique_ptr<Component> component, unsigned phases);
    friend class Templates;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _survives = false;
    int _layer = 0;
    std::size_t _sceneIndex = 0;  // position in the scene's object list
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Per-frame hooks a component type overrides (bit set), found at compile time so the
// scene only walks components that do something each frame.
namespace detail {
enum PhaseBits : unsigned { kPhaseUpdate = 1u, kPhasePostUpdate = 2u, kPhaseFixed = 4u };

template <class T>
constexpr unsigned PhasesOf() {
    unsigned bits = 0;
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            bits |= kPhaseUpdate;
    } else {
        bits |= kPhaseUpdate;
    }
    if constexpr (requires { &T::PostUpdate; }) {
        if (!std::is_same_v<decltype(&T::PostUpdate), void (Component::*)()>)
            bits |= kPhasePostUpdate;
    } else {
        bits |= kPhasePostUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            bits |= kPhaseFixed;
    } else {
        bits |= kPhaseFixed;
    }
    return bits;
}
}  // namespace detail

// ---------------------------------------------------------------------------------
// [SECTION] template definitions

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref._concreteType = detail::ComponentTypeId<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
        ref._cloner = [](const Component& original) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(original));
        };
    }
    Attach(std::move(component), detail::PhasesOf<T>());
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->IsDestroying())
            continue;
        if (auto* t = detail::ComponentAs<T>(c.get(), c->_concreteType))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (c->IsDestroying())
            continue;
        if (auto* t = detail::ComponentAs<T>(c.get(), c->_concreteType))
            out.push_back(t);
    }
    return out;
}

template <class T>
T& SceneObject::GetOrAddComponent() {
    if (T* existing = GetComponent<T>())
        return *existing;
    return AddComponent<T>();
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy)
        return;
    for (const auto& c : _components) {
        if (c->IsDestroying())
            continue;
        if (auto* t = detail::ComponentAs<T>(c.get(), c->_concreteType)) {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    }
    for (Transform* child : _transform->_children) {
        child->GetObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent()) {
        if (T* found = t->GetObject().template GetComponent<T>())
            return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace engine
