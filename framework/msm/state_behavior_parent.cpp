// state_behavior_parent.cpp -- recording and the clean-up after Exit.
#include "framework/msm/state_behavior_parent.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Ombrel::Util::ModularStateMachine {

// Stops routines through their handles, not through `stm`, so a behaviour that was never attached
// can be destroyed too. After CleanData both lists are empty and there is nothing left to do.
StateBehaviorParent::~StateBehaviorParent() {
    for (auto& routine : _croutines)
        routine.Stop();
    DestroyManagedResources();
}

void StateBehaviorParent::DestroyManagedResources() {
    // Moved out first, so a second call, such as the destructor's after the one from ~MsmCore,
    // finds nothing and no resource gets Destroy twice.
    auto managed = std::move(_managedResources);
    _managedResources.clear();
    for (auto& r : managed)
        r->Destroy();
}

engine::RoutineHandle StateBehaviorParent::StartRoutine(engine::Routine routine) {
    engine::RoutineHandle handle = stm->StartRoutine(std::move(routine));
    // The kept copy lets CleanData stop the routine even if the caller drops the handle.
    _croutines.push_back(handle);
    return handle;
}

void StateBehaviorParent::Set(const std::string& id, AnyObject obj) {
    // CleanData deletes by this key, so the entry goes when the behaviour exits.
    _data.push_back(id);
    stm->SetData(id, std::move(obj));
}

void StateBehaviorParent::Manage(std::shared_ptr<ManagedResource> r) {
    // A resource listed twice would get Destroy twice.
    if (!r || std::find(_managedResources.begin(), _managedResources.end(), r) !=
                  _managedResources.end()) {
        return;
    }
    _managedResources.push_back(std::move(r));
}

// Gives the resource back without calling Destroy; that is then up to the caller.
void StateBehaviorParent::RemoveManaged(const std::shared_ptr<ManagedResource>& r) {
    auto found = std::find(_managedResources.begin(), _managedResources.end(), r);
    if (found != _managedResources.end())
        _managedResources.erase(found);
}

bool StateBehaviorParent::CanRecordListener(const void* e) {
    auto found = _listeners.find(e);
    // A record whose event is gone is stale: another event may now live at its address.
    if (found != _listeners.end() && found->second.connection.IsActive()) {
        engine::Log::Error("Listener already added");
        return false;
    }
    return true;
}

bool StateBehaviorParent::HasListener(const void* e) const {
    auto found = _listeners.find(e);
    return found != _listeners.end() && found->second.connection.IsActive();
}

void StateBehaviorParent::CleanData() {
    // The records are taken first so that anything a step triggers cannot grow or
    // shorten the list being walked.
    auto data = std::move(_data);
    auto handlers = std::move(_handlers);
    auto added = std::move(_addedBehaviors);
    auto routines = std::move(_croutines);
    auto listeners = std::move(_listeners);
    auto managed = std::move(_managedResources);
    _data.clear();
    _handlers.clear();
    _addedBehaviors.clear();
    _croutines.clear();
    _listeners.clear();
    _managedResources.clear();

    // Gone before the floating behaviours below are removed, so their Exit can no longer read this
    // data.
    for (const auto& id : data)
        stm->DeleteData(id);
    for (auto& handler : handlers)
        handler->Remove(*stm);
    // Runs Exit and CleanData of each one still floating, so whatever it added in turn goes as
    // well.
    for (const auto& type : added)
        stm->RemoveFloatingBehavior(type);
    for (auto& routine : routines)
        stm->StopRoutine(routine);
    listeners.clear();  // each record detaches its callback
    for (auto& r : managed)
        r->Destroy();
}

}  // namespace Ombrel::Util::ModularStateMachine
