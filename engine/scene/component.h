// component.h -- behaviour attached to a scene object, with its lifecycle calls.
//
// Order for one component: Awake (when its object is first active in the hierarchy),
// OnEnable (each time it becomes enabled and active), Start (once, before its first
// Update or FixedUpdate), then each frame FixedUpdate (per fixed step), Update,
// PostUpdate (after every Update of the frame); OnDisable (when it stops being enabled
// and active, and before OnDestroy), OnDestroy (once, when it is removed, only if it
// was awoken). Override the hooks you need: the scene only calls a per-frame hook on
// components whose type overrides it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace engine {

class CloneMap;
class SceneObject;
class Transform;
class Time;
namespace detail {
class RoutineScheduler;
}

class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    const Time& GetTime() const;

    // Enabled flag of this component (a disabled one gets no per-frame calls).
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awoken and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // The same lookups as the object's, for brevity inside components.
    template <class T>
    T* GetComponent() const;

    // Runs `routine` up to its first wait now; the scene resumes it between frames
    // until it ends, is stopped, or this component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Null-safe: stopping a finished or empty handle does nothing.
    void StopRoutine(RoutineHandle& routine);
    void StopAllRoutines();

    // Lifecycle hooks (called by the scene, never by game code).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void PostUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // On each component of a clone once the whole copy exists, before it wakes: remap
    // handles that point into the copied subtree (see clone_map.h).
    virtual void OnCloned(const CloneMap& /*copies*/) {}

protected:
    Component();
    // A clone keeps the enabled flag and nothing of the scene's bookkeeping. Component
    // types that can be copied are cloned with their object (templates, Instantiate);
    // handles they hold still point where the original's did unless OnCloned remaps them.
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class Templates;
    friend struct detail::RoutineRecord;
    friend class detail::RoutineScheduler;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _destroyCalled = false;
    // Scene bookkeeping: positions in the per-frame lists and the type list (-1: none).
    std::int32_t _updateIndex = -1;
    std::int32_t _postUpdateIndex = -1;
    std::int32_t _fixedIndex = -1;
    std::int32_t _typeIndex = -1;
    void* _typeList = nullptr;
    // Id of the most-derived type (component_type.h); -1 when not known.
    std::int32_t _concreteType = -1;
    std::int32_t _routineCount = 0;
    unsigned _phases = 0;
    // Copies this component for a clone; null for types that cannot be copied.
    std::unique_ptr<Component> (*_cloner)(const Component&) = nullptr;
};

}  // namespace engine
