// component.cpp -- enabling, routines and lookups of a component.
#include "engine/scene/component.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene.h"

namespace engine {

// Passes a component's requests on to its object and scene: a change of the enabled flag becomes a
// hook call, and a routine is started with this component as its host. The end of the file holds
// the id counter and the per-thread table behind the component type lookups.
Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

const Time& Component::GetTime() const {
    return GetScene().GetTime();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _awoken && _object && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    // Stored before a hook runs, so a hook that sets the same value again returns at the check
    // above.
    _enabled = enabled;
    if (!_object || _removing)
        return;
    Scene& scene = GetScene();
    if (enabled) {
        if (_awoken && _object->ActiveInHierarchy())
            scene.CallOnEnable(*this);
    } else {
        scene.CallOnDisable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.IsValid())
        return {};
    if (!_object || _destroyCalled || _removing) {
        Log::Error(
            "StartRoutine: the host component is being destroyed; the routine does not start");
        return {};
    }
    return GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& routine) {
    routine.Stop();
}

void Component::StopAllRoutines() {
    if (_object)
        GetScene().StopRoutinesOf(*this);
}

}  // namespace engine

namespace engine::detail {

std::int32_t NextComponentTypeId() {
    static std::atomic<std::int32_t> next{0};
    // Relaxed order is enough: the ids only have to be unique, and fetch_add gives that by itself.
    // Ids start at 0, which leaves -1 free for "unknown".
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::vector<std::vector<IsA>>& IsATable() {
    thread_local std::vector<std::vector<IsA>> table;
    return table;
}

}  // namespace engine::detail
