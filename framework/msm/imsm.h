// imsm.h -- what a behaviour may ask of its machine, whatever its state enumeration.
#pragma once

#include <functional>
#include <string>

#include "engine/core/subscription.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "framework/msm/any_object.h"
#include "framework/msm/behavior_type.h"
#include "framework/msm/read_only_data.h"
#include "framework/util/message_hub.h"
#include "framework/util/routine_runner.h"
#include "framework/util/type_name.h"

namespace Ombrel::Util::ModularStateMachine {

class IMSM {
public:
    virtual ~IMSM() = default;

    // The live shared data table (not a copy).
    virtual DataTablePtr Data() = 0;
    // Replaces the data table; a child machine shares its parent's this way.
    virtual void PreInitializeData(DataTablePtr table) = 0;
    virtual void GotoDefaultFirstState() = 0;
    virtual void Update() = 0;
    virtual void PostUpdate() = 0;
    // Changes to the empty state; floating behaviours stay.
    virtual void ExitAllBehaviors() = 0;
    virtual ReadOnlyData GetReadOnlyData() = 0;
    // Suspends the state change in progress after the current Exit or Enter.
    virtual void Wait() = 0;
    // Continues a suspended state change, inside this call.
    virtual void Resume() = 0;

    // Parameters: for the behaviours entered by the next state change, then cleared.
    virtual void SetParam(const std::string& id, AnyObject obj) = 0;
    // The parameter, or no value after an error when it is missing.
    virtual AnyObject GetParam(const std::string& id) = 0;
    virtual bool HasParam(const std::string& id) = 0;

    // Shared data: lives until deleted, across state changes.
    virtual void SetData(const std::string& id, AnyObject obj) = 0;
    template <typename T>
    void SetData(DataRefOf<T> data) {
        SetData(QualifiedNameOf<T>(), AnyObject(std::move(data)));
    }
    template <typename T>
    DataRefOf<T> GetData() {
        return TypedEntry<T>(QualifiedNameOf<T>(), GetData(QualifiedNameOf<T>()));
    }
    // The entry, or no value after an error when it is missing.
    virtual AnyObject GetData(const std::string& id) = 0;
    virtual bool HasData(const std::string& id) = 0;
    // A missing id is ignored.
    virtual void DeleteData(const std::string& id) = 0;

    // Tells whoever registered the exit callback (a parent machine) that this one is done.
    virtual void ExitMachine(int code) = 0;
    virtual void RegisterExitCallback(std::function<void(int)> callback) = 0;

    // Messages of exactly type T reach every handler in registration order,
    // synchronously; the id removes that registration again.
    template <typename T>
    HandlerId AddMessageHandler(MessageHub::Handler<T> handler) {
        return Messages().Add<T>(std::move(handler));
    }
    template <typename T>
    void RemoveMessageHandler(HandlerId id) {
        Messages().Remove<T>(id);
    }
    // A subscription that removes the registration `id` when it goes.
    template <typename T>
    [[nodiscard]] engine::Subscription AdoptMessageHandler(HandlerId id) {
        return Messages().Adopt<T>(id);
    }
    template <typename T>
    void SendMessage(const T& message) {
        Messages().Send<T>(message);
    }

    // Floating behaviours run beside the current state until removed; plain
    // behaviours only.
    virtual void AddFloatingBehavior(BehaviorType type) = 0;
    virtual void RemoveFloatingBehavior(BehaviorType type) = 0;
    template <PlainBehavior T>
    void AddFloatingBehavior() {
        AddFloatingBehavior(BehaviorType::Of<T>());
    }
    template <PlainBehavior T>
    void RemoveFloatingBehavior() {
        RemoveFloatingBehavior(BehaviorType::Of<T>());
    }

    // Routines run on the machine's routine host and end with it.
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
    // Null-safe.
    virtual void StopRoutine(engine::RoutineHandle& handle) = 0;
    // The routine host, nullptr when there is none (or it is gone).
    virtual Util::RoutineRunner* GetRoutineRunner() = 0;

protected:
    virtual MessageHub& Messages() = 0;
    // Logs a mismatch between a typed read and what the table holds under its key.
    virtual void ReportTypeMismatch(const std::string& id) = 0;

private:
    template <typename T>
    DataRefOf<T> TypedEntry(const std::string& id, const AnyObject& entry) {
        if (!entry.HasValue())
            return {};
        const auto* ref = entry.Ptr<DataRefOf<T>>();
        if (!ref) {
            ReportTypeMismatch(id);
            return {};
        }
        return *ref;
    }
};

}  // namespace Ombrel::Util::ModularStateMachine
