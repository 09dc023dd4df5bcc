// state_behavior_parent.h -- the base of every behaviour: its calls from the machine,
// what it may ask of the machine, and the records that undo its registrations when
// it exits.
//
// What a behaviour registers through these operations (data written with Set,
// message handlers, floating behaviours started with AddBehavior, routines,
// UI listeners, managed resources) is undone by CleanData right after Exit. Data
// written with SetDontErase, parameters, and floating behaviours started with
// AddFloatingBehavior outlive it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/subscription.h"
#include "engine/ui/ui_event.h"

#include "framework/msm/any_object.h"
#include "framework/msm/behavior_type.h"
#include "framework/msm/imsm.h"
#include "framework/msm/managed_resource.h"
#include "framework/msm/message_handler.h"

namespace Ombrel::Util::ModularStateMachine {

class StateBehaviorParent {
public:
    StateBehaviorParent() = default;
    StateBehaviorParent(const StateBehaviorParent&) = delete;
    StateBehaviorParent& operator=(const StateBehaviorParent&) = delete;
    // Stops its routines and destroys what is still managed (a machine torn down
    // without exiting its behaviours must not leave callbacks into freed behaviours).
    virtual ~StateBehaviorParent();

    virtual void Enter() {}
    virtual void Exit() {}
    // Every frame while the behaviour runs.
    virtual void Update() {}
    // After all per-frame updates while the behaviour runs.
    virtual void PostUpdate() {}
    // The automatic clean-up, right after Exit.
    virtual void CleanData();
    // Destroys the managed resources now. The machine calls it on behaviours still
    // running when it goes, while they and what their resources watch still live
    // (by the time the base destructor runs, the derived members are gone).
    void DestroyManagedResources();
    // Called once by the machine right after creation.
    virtual void SetSTM(IMSM& machine) { stm = &machine; }
    // Nothing in the game sends signals; kept for behaviours that want a text hook.
    virtual void ProcessSignal(const std::string& signal) { (void)signal; }

    // The type under which the machine created this instance.
    BehaviorType BType;

    // ---- shared data ---------------------------------------------------------------
    // Written and recorded: deleted from the table when this behaviour exits.
    void Set(const std::string& id, AnyObject obj);
    template <typename T>
    void Set(DataRefOf<T> ob) {
        Set(QualifiedNameOf<T>(), AnyObject(std::move(ob)));
    }
    // Written without recording: the entry outlives the behaviour.
    void SetDontErase(const std::string& id, AnyObject obj) { stm->SetData(id, std::move(obj)); }
    template <typename T>
    void SetDontErase(DataRefOf<T> ob) {
        stm->SetData<T>(std::move(ob));
    }
    template <typename T>
    DataRefOf<T> Get() {
        return stm->GetData<T>();
    }
    template <typename T>
    bool Has() {
        return stm->HasData(QualifiedNameOf<T>());
    }
    bool Has(const std::string& id) { return stm->HasData(id); }

    // ---- parameters of the next state change ---------------------------------------
    void SetParam(const std::string& id, AnyObject obj) { stm->SetParam(id, std::move(obj)); }
    template <typename T>
    void SetParam(DataRefOf<T> ob) {
        stm->SetParam(QualifiedNameOf<T>(), AnyObject(std::move(ob)));
    }
    template <typename T>
    DataRefOf<T> GetParam() {
        return GetParam(QualifiedNameOf<T>()).template As<DataRefOf<T>>();
    }

    // ---- state change suspension --------------------------------------------------
    void Wait() { stm->Wait(); }
    void Resume() { stm->Resume(); }

    // ---- floating behaviours -------------------------------------------------------
    // Runs until someone removes it.
    template <PlainBehavior T>
    void AddFloatingBehavior() {
        stm->AddFloatingBehavior<T>();
    }
    template <PlainBehavior T>
    void RemoveFloatingBehavior() {
        stm->RemoveFloatingBehavior<T>();
    }
    // Runs until this behaviour exits (or someone removes it first).
    template <PlainBehavior T>
    void AddBehavior() {
        _addedBehaviors.push_back(BehaviorType::Of<T>());
        stm->AddFloatingBehavior<T>();
    }

    // ---- messages ------------------------------------------------------------------
    // Removed automatically at exit; the id removes it earlier.
    template <typename T>
    HandlerId AddMessageHandler(MessageHub::Handler<T> a) {
        HandlerId id = stm->AddMessageHandler<T>(std::move(a));
        _handlers.push_back(std::make_unique<MessageHandler<T>>(stm->AdoptMessageHandler<T>(id)));
        return id;
    }
    // The record stays; removing again at exit finds nothing.
    template <typename T>
    void RemoveMessageHandler(HandlerId id) {
        stm->RemoveMessageHandler<T>(id);
    }
    template <typename T>
    void SendMessage(const T& param) {
        stm->SendMessage<T>(param);
    }

    // ---- routines ------------------------------------------------------------------
    // Runs on the machine's routine host; stopped when this behaviour exits.
    engine::RoutineHandle StartRoutine(engine::Routine routine);
    // The record stays; stopping again at exit does nothing.
    void StopRoutine(engine::RoutineHandle& handle) { stm->StopRoutine(handle); }

    // ---- UI listeners --------------------------------------------------------------
    // One recorded listener per event: a second AddListener on the same event is the
    // error "Listener already added" and attaches nothing. Removed at exit.
    template <class... Args>
    void AddListener(engine::ui::UiEvent<Args...>& e,
                     std::type_identity_t<std::function<void(Args...)>> callback) {
        RecordListener(&e, e.Connect(std::move(callback)));
    }
    // Detaches the recorded listener of `e` and forgets it (the engine's events have no
    // callback equality, so the event alone names it).
    template <class... Args>
    void RemoveListener(engine::ui::UiEvent<Args...>& e) {
        _listeners.erase(&e);
    }
    bool HasListener(const void* e) const;

    // ---- managed resources ---------------------------------------------------------
    // Destroyed when this behaviour exits; managing the same resource twice keeps one.
    void Manage(std::shared_ptr<ManagedResource> r);
    // Takes it back out without destroying it.
    void RemoveManaged(const std::shared_ptr<ManagedResource>& r);

protected:
    AnyObject Get(const std::string& id) { return stm->GetData(id); }
    AnyObject GetParam(const std::string& id) { return stm->GetParam(id); }
    template <typename T>
    bool HasParam() {
        return stm->HasParam(QualifiedNameOf<T>());
    }
    bool HasParam(const std::string& id) { return stm->HasParam(id); }
    void ExitMachine() { stm->ExitMachine(-1); }

    IMSM* stm = nullptr;

private:
    // A recorded listener: its subscription detaches it when the record goes.
    struct ListenerAction {
        engine::Subscription connection;
    };
    bool RecordListener(const void* e, engine::Subscription connection) {
        if (!CanRecordListener(e))
            return false;  // `connection` detaches the callback as it goes
        _listeners[e] = ListenerAction{std::move(connection)};
        return true;
    }
    bool CanRecordListener(const void* e);

    std::vector<std::string> _data;
    std::vector<std::unique_ptr<IMessageHandler>> _handlers;
    std::vector<BehaviorType> _addedBehaviors;
    std::vector<engine::RoutineHandle> _croutines;
    std::map<const void*, ListenerAction> _listeners;
    std::vector<std::shared_ptr<ManagedResource>> _managedResources;
};

}  // namespace Ombrel::Util::ModularStateMachine
