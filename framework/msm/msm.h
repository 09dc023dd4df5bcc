// msm.h -- the modular state machine: states are ordered lists of behaviour types,
// a change exits the behaviours the next state does not list (last first) and enters
// the ones not yet running (in list order).
//
// The owner calls Update every frame and PostUpdate after all per-frame updates.
// A change requested during an update pass or another change is deferred to its end;
// only the first such request waits. A behaviour may suspend a change from its Exit
// or Enter (Wait) and continue it later (Resume).
#pragma once

#include <concepts>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/msm/imsm.h"
#include "framework/msm/msm_log.h"
#include "framework/msm/state.h"
#include "framework/msm/state_behavior_parent.h"

namespace Ombrel::Util::ModularStateMachine {

// The machine without its enumeration: ids are ints, -1 the empty state.
class MsmCore : public IMSM {
public:
    static constexpr int MaxStateStackLength = 20;
    static constexpr int EMPTY_STATE = -1;

    // Behaviours start their routines on `runner`; without one (tests of pure logic)
    // starting a routine is refused with an error.
    explicit MsmCore(engine::Handle<Util::RoutineRunner> runner = {});
    ~MsmCore() override;
    MsmCore(const MsmCore&) = delete;
    MsmCore& operator=(const MsmCore&) = delete;

    MSMLog Logging = MSMLog::NOTHING;
    // When true, one instance per type is kept and reused whenever the type is entered.
    bool ReuseBehaviors = false;
    // Called once with every behaviour instance the machine creates.
    std::function<void(StateBehaviorParent&)> BehaviorInitializer;
    std::function<void(int)> OnExitMachine;

    // ---- IMSM ----------------------------------------------------------------------
    DataTablePtr Data() override { return _data; }
    void PreInitializeData(DataTablePtr table) override;
    void GotoDefaultFirstState() override { GotoState(DefaultFirstState, false); }
    void Update() override;
    void PostUpdate() override;
    void ExitAllBehaviors() override { GotoState(EMPTY_STATE, false); }
    ReadOnlyData GetReadOnlyData() override { return ReadOnlyData(_data); }
    void Wait() override { _waiting = true; }
    void Resume() override;
    void SetParam(const std::string& id, AnyObject obj) override;
    AnyObject GetParam(const std::string& id) override;
    bool HasParam(const std::string& id) override { return _param.contains(id); }
    void SetData(const std::string& id, AnyObject obj) override;
    using IMSM::GetData;
    using IMSM::SetData;
    AnyObject GetData(const std::string& id) override;
    bool HasData(const std::string& id) override { return _data->contains(id); }
    void DeleteData(const std::string& id) override { _data->erase(id); }
    void ExitMachine(int code) override;
    void RegisterExitCallback(std::function<void(int)> callback) override {
        OnExitMachine = std::move(callback);
    }
    using IMSM::AddFloatingBehavior;
    using IMSM::RemoveFloatingBehavior;
    void AddFloatingBehavior(BehaviorType type) override;
    void RemoveFloatingBehavior(BehaviorType type) override;
    engine::RoutineHandle StartRoutine(engine::Routine routine) override;
    void StopRoutine(engine::RoutineHandle& handle) override { handle.Stop(); }
    Util::RoutineRunner* GetRoutineRunner() override { return _routineRunner.Get(); }
    // A child machine made with its default constructor gets its parent's host here.
    void SetRoutineRunner(engine::Handle<Util::RoutineRunner> runner) { _routineRunner = runner; }

    // ---- queries -------------------------------------------------------------------
    // The state being entered already reports here, also inside the Exit calls.
    int CurrentStateId() const { return _currentStateId; }
    int PreviousStateId() const { return _previousStateId; }
    // True for a behaviour of exactly that type in the current list (not floating).
    bool BehaviorActive(BehaviorType type) const;
    template <typename T>
    bool BehaviorActive() const {
        return BehaviorActive(BehaviorType::Of<T>());
    }
    // The current behaviour of that type, or nullptr after an error. The pointer is
    // valid while the behaviour stays in the current list.
    StateBehaviorParent* GetBehavior(BehaviorType type) const;
    template <typename T>
    T* GetBehavior() const {
        return static_cast<T*>(GetBehavior(BehaviorType::Of<T>()));
    }
    bool IsFloating(BehaviorType type) const;
    // The current behaviours in call order.
    std::vector<StateBehaviorParent*> CurrentBehaviors() const;
    // Oldest first.
    const std::deque<int>& StateHistory() const { return _stateStack; }
    bool ChangeInProgress() const { return _stateChange != nullptr; }
    void ClearPreviousStateHistory() { _stateStack.clear(); }
    // Registered ids in registration order (the empty state first).
    const std::vector<int>& RegisteredStates() const { return _stateOrder; }
    // The behaviour list of a registered state, nullptr for an unknown id.
    const BehaviorList* StateBehaviors(int id) const;
    // Writes every registered state with its behaviours at debug level.
    void PrintStates() const;
    // The debug name of a registered state, else the id in decimal.
    std::string StateName(int id) const;

protected:
    void RegisterState(int id, std::string debugName, std::shared_ptr<BehaviorList> behaviors);
    void GotoState(int id, bool additive);
    void GotoPreviousState(int defaultState);

    int DefaultFirstState = EMPTY_STATE;

    MessageHub& Messages() override { return _messageHandlers; }
    void ReportTypeMismatch(const std::string& id) override;

private:
    struct StateChange;
    using BehaviorPtr = std::shared_ptr<StateBehaviorParent>;

    void PerformStateChange(int id, bool additive);
    void ContinueStateChange();
    template <typename Step>
    void Guarded(Step step);
    BehaviorPtr LoadBehavior(BehaviorType type);
    bool IsCurrent(const StateBehaviorParent* behavior) const;
    void Retire(BehaviorPtr behavior);
    void LogStateLine(const std::string& text) const;
    void LogBehaviorLine(const std::string& text) const;
    template <typename Call>
    void RunPass(Call call, bool testBefore);

    std::vector<BehaviorPtr> _currentBehaviors;
    std::unordered_map<int, std::shared_ptr<State>> _states;
    std::vector<int> _stateOrder;  // registration order, for PrintStates
    DataTablePtr _data = std::make_shared<DataTable>();
    std::unordered_map<std::string, AnyObject> _param;
    std::unordered_map<BehaviorType, BehaviorPtr> _loadedBehaviors;
    // Insertion order: floating behaviours update in the order they were added.
    std::vector<std::pair<BehaviorType, BehaviorPtr>> _floatingBehaviors;
    bool _waiting = false;
    bool _updating = false;
    std::optional<int> _stateAfterCurrent;
    int _currentStateId = EMPTY_STATE;
    int _previousStateId = EMPTY_STATE;
    std::deque<int> _stateStack;
    engine::Handle<Util::RoutineRunner> _routineRunner;
    std::unique_ptr<StateChange> _stateChange;
    MessageHub _messageHandlers;
    // Behaviours dropped by a change or removal live until the next frame starts, so
    // one that exits itself (from a click, a message or its own Update) is not freed
    // under its own feet.
    std::vector<BehaviorPtr> _retired;
};

// A state enumeration names its enumerators through an ADL-visible ToString.
template <typename E>
concept StateEnum = std::is_enum_v<E> && requires(E e) {
    { ToString(e) } -> std::convertible_to<std::string_view>;
};

template <StateEnum E>
class Msm : public MsmCore {
public:
    using StateId = E;
    using MsmCore::MsmCore;

    // Registers a state named after the enumerator ("SPLASH").
    StateBuilder<E> NewState(E name) { return NewState(std::string(ToString(name)), name); }
    StateBuilder<E> NewState(std::string debugName, E name) {
        StateBuilder<E> builder(std::move(debugName), name);
        RegisterState(static_cast<int>(name), builder.DebugName, builder.Behaviors);
        return builder;
    }
    // An unregistered fragment for Add and SubSt.
    StateBuilder<E> NewState() { return {}; }
    StateBuilder<E> AnonState() { return {}; }

    void ChangeState(E name) { GotoState(static_cast<int>(name), false); }
    // Keeps every current behaviour and enters the new state's missing ones.
    void ChangeStateAdditive(E name) { GotoState(static_cast<int>(name), true); }
    void GotoPreviousState() { MsmCore::GotoPreviousState(EMPTY_STATE); }
    void GotoPreviousState(E defaultState) {
        MsmCore::GotoPreviousState(static_cast<int>(defaultState));
    }
};

}  // namespace Ombrel::Util::ModularStateMachine
