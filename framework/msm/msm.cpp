// msm.cpp -- the resumable state change, deferral, history, passes and tables.
#include "framework/msm/msm.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/util/debug_log.h"

namespace Ombrel::Util::ModularStateMachine {

// The change in progress: which pass it is in and where it stopped. `handled` marks
// that the behaviour at `index` has had its Exit or Enter, so a Resume continues
// after it rather than calling it again.
struct MsmCore::StateChange {
    int id = EMPTY_STATE;
    bool additive = false;
    std::shared_ptr<State> state;
    BehaviorList types;  // the new state's list as it was when the change began
    bool enterPass = false;
    int index = 0;
    bool handled = false;
    bool running = false;  // inside ContinueStateChange: a nested Resume only un-waits
};

MsmCore::MsmCore(engine::Handle<Util::RoutineRunner> runner) : _routineRunner(runner) {
    // The empty state is an ordinary entry with an empty list, so ExitAllBehaviors needs no code
    // of its own: a change to it finds no current behaviour listed and exits them all.
    RegisterState(EMPTY_STATE, "ExitState", std::make_shared<BehaviorList>());
}

// Calls neither Exit nor CleanData, only destroys managed resources. Routines are stopped later,
// by each behaviour's own destructor.
MsmCore::~MsmCore() {
    // Last first, as leaving a state would.
    for (auto it = _currentBehaviors.rbegin(); it != _currentBehaviors.rend(); ++it) {
        if (*it)
            (*it)->DestroyManagedResources();
    }
    for (auto it = _floatingBehaviors.rbegin(); it != _floatingBehaviors.rend(); ++it) {
        if (it->second)
            it->second->DestroyManagedResources();
    }
}

void MsmCore::RegisterState(int id, std::string debugName,
                            std::shared_ptr<BehaviorList> behaviors) {
    auto state = std::make_shared<State>();
    state->DebugName = std::move(debugName);
    state->Behaviors = std::move(behaviors);
    if (!_states.contains(id))
        _stateOrder.push_back(id);
    _states[id] = std::move(state);
    if (DefaultFirstState == EMPTY_STATE && id != EMPTY_STATE)
        DefaultFirstState = id;
}

std::string MsmCore::StateName(int id) const {
    auto found = _states.find(id);
    return found == _states.end() ? std::to_string(id) : found->second->DebugName;
}

void MsmCore::LogStateLine(const std::string& text) const {
    if (HasFlag(Logging, MSMLog::STATE_CHANGES))
        DebugLog::Write(text);
}

void MsmCore::LogBehaviorLine(const std::string& text) const {
    if (HasFlag(Logging, MSMLog::BEHAVIOR_CHANGES))
        DebugLog::Write(text);
}

// ---- requests and the state change ---------------------------------------------------

void MsmCore::GotoState(int id, bool additive) {
    // Comes before the comparison with the current id, so a deferred request is compared only when
    // it is performed. A second request is logged and dropped; the first stays.
    if (_stateChange || _updating) {
        if (!_stateAfterCurrent) {
            _stateAfterCurrent = id;  // performed later as a plain (non-additive) change
        } else {
            engine::Log::Error("overriding state change to: " + StateName(*_stateAfterCurrent) +
                               "\nwith: " + StateName(id));
        }
        return;
    }
    // No Exit, Enter or history entry for the state one is already in. On a fresh machine the
    // current id is -1, so ExitAllBehaviors ends here.
    if (id == _currentStateId)
        return;
    _stateChange = std::make_unique<StateChange>();
    Guarded([&] { PerformStateChange(id, additive); });
}

template <typename Step>
void MsmCore::Guarded(Step step) {
    try {
        step();
    } catch (...) {
        // A behaviour failed inside the change: the failure goes to the caller and the
        // change ends where it stopped, so later requests are not deferred for ever.
        _stateChange.reset();
        // Nothing is rolled back: the current id and history already name the new state,
        // behaviours already exited stay out, and one whose Exit threw is still in the current
        // list.
        _waiting = false;
        throw;
    }
}

void MsmCore::PerformStateChange(int id, bool additive) {
    auto found = _states.find(id);
    if (found == _states.end()) {
        engine::Log::Error("State: " + std::to_string(id) + " does not exist");
        // Refused before ids and history change, so the machine stays in its state. Left in place,
        // the change would make every later GotoState wait.
        _stateChange.reset();
        return;
    }

    // History: going back to where one came from does not grow it.
    if (_stateStack.size() > 1 && _stateStack[_stateStack.size() - 2] == id) {
        // With history [1, 2], going to 1 matches the entry before the last and leaves [1]; going
        // to 3 gives [1, 2, 3].
        _stateStack.pop_back();
    } else {
        _stateStack.push_back(id);
        if (_stateStack.size() > static_cast<std::size_t>(MaxStateStackLength)) {
            _stateStack.pop_front();
        }
    }
    _previousStateId = _currentStateId;
    _currentStateId = id;
    if (_previousStateId != EMPTY_STATE) {
        LogStateLine("Exit State " + std::to_string(_previousStateId) + ": " +
                     StateName(_previousStateId));
    }

    StateChange& change = *_stateChange;
    change.id = id;
    change.additive = additive;
    change.state = found->second;
    change.types = *found->second->Behaviors;
    // With three current behaviours the exit pass runs from 2 down to 0; with none the index is -1
    // and the pass is skipped.
    change.index = static_cast<int>(_currentBehaviors.size()) - 1;
    ContinueStateChange();
}

// Runs the change from wherever `_stateChange` says it stopped, so PerformStateChange and Resume
// share this code. Example: current [A, B, C], new state [A, D]. C exits at index 2, B at 1, and A
// is listed and stays; then A is found active and only D is loaded and entered, giving [A, D].
void MsmCore::ContinueStateChange() {
    StateChange& c = *_stateChange;
    c.running = true;

    // Exit pass, last to first. Exited behaviours leave the current list at once, so a
    // suspended exit pass keeps updating only those still running.
    while (!c.enterPass && c.index >= 0) {
        if (!c.handled) {
            // Cleared before each call so that only a Wait made during this one can suspend the
            // change.
            _waiting = false;
            c.handled = true;
            BehaviorPtr behavior = _currentBehaviors[static_cast<std::size_t>(c.index)];
            if (!c.additive && !c.state->Lists(behavior->BType)) {
                LogBehaviorLine("        Exit: " + behavior->BType.Name());
                behavior->Exit();
                behavior->CleanData();
                auto it = std::find(_currentBehaviors.begin(), _currentBehaviors.end(), behavior);
                if (it != _currentBehaviors.end())
                    _currentBehaviors.erase(it);
                Retire(std::move(behavior));
                // A Resume made inside the Exit has cleared the flag again, so the loop goes on.
                // Otherwise `handled` stays set and the later Resume moves on to the next lower
                // index.
                if (_waiting) {
                    c.running = false;
                    return;
                }
            }
        }
        if (c.index == 0)
            LogStateLine("Enter State: " + c.state->DebugName);
        --c.index;
        c.handled = false;
    }
    if (!c.enterPass) {
        c.enterPass = true;
        c.index = 0;
        c.handled = false;
    }

    // Enter pass, in the new state's order.
    while (c.index < static_cast<int>(c.types.size())) {
        const BehaviorType type = c.types[static_cast<std::size_t>(c.index)];
        const bool last = c.index == static_cast<int>(c.types.size()) - 1;
        if (!c.handled) {
            _waiting = false;
            c.handled = true;
            // A type listed twice is entered once, as the second test finds it active. Kept
            // behaviours hold their old places: going from [A] to [D, A] leaves the call order [A,
            // D].
            if (!BehaviorActive(type)) {
                LogBehaviorLine("        Load: " + type.Name());
                BehaviorPtr behavior = LoadBehavior(type);
                LogBehaviorLine("        Enter: " + type.Name());
                // The behaviour joins the list only once Enter has returned: during its own Enter
                // BehaviorActive is false for it, and an Enter that throws leaves no entry behind.
                behavior->Enter();
                _currentBehaviors.push_back(std::move(behavior));
                // Tested before `_waiting`, so a state request wins over a Wait from the same
                // Enter.
                if (_stateAfterCurrent) {
                    const int next = *_stateAfterCurrent;
                    _stateAfterCurrent.reset();
                    _stateChange.reset();  // `c` is gone from here on
                    // With `_stateChange` empty this starts a new change at once. Parameters are
                    // not cleared on this path, so the next state's behaviours can still read
                    // them.
                    if (last) {
                        GotoState(next, false);
                    } else {
                        // Only the last behaviour of a state may change state from its
                        // Enter. The rest of this state is not entered; the request is
                        // dropped and the machine is left idle rather than stuck.
                        engine::Log::Error("Forbidden state change: " + StateName(next));
                    }
                    return;
                }
                if (_waiting) {
                    c.running = false;
                    return;
                }
            }
        }
        ++c.index;
        c.handled = false;
    }

    // The parameters last until the change is complete, over any suspension, so the Enter calls
    // can read what was set before the request.
    _stateChange.reset();
    _param.clear();
}

// Called after a suspension, it runs the remaining Exit and Enter calls on the caller's stack
// before it returns, unless one of them waits again.
void MsmCore::Resume() {
    if (_waiting && _stateChange) {
        _waiting = false;
        // Wait and Resume inside the same Exit or Enter: nothing is suspended yet.
        if (_stateChange->running)
            return;
        Guarded([&] { ContinueStateChange(); });
        return;
    }
    engine::Log::Error("Calling Resume() without Wait()");
    _waiting = false;
}

void MsmCore::GotoPreviousState(int defaultState) {
    if (_stateStack.size() > 1) {
        // Both the current entry and the target are popped, because the change pushes the target
        // again: [1, 2, 3] becomes [1], and going to 2 makes it [1, 2].
        _stateStack.pop_back();
        const int target = _stateStack.back();
        _stateStack.pop_back();
        GotoState(target, false);
    } else if (defaultState == EMPTY_STATE) {
        DebugLog::Write("Previous states stack is empty");
    } else {
        GotoState(defaultState, false);
    }
}

// A cached instance is handed out as it is, without SetSTM or BehaviorInitializer, so with
// ReuseBehaviors its members keep their values from the last time it was active.
MsmCore::BehaviorPtr MsmCore::LoadBehavior(BehaviorType type) {
    if (ReuseBehaviors) {
        auto cached = _loadedBehaviors.find(type);
        if (cached != _loadedBehaviors.end())
            return cached->second;
    }
    BehaviorPtr behavior = type.Create();
    behavior->SetSTM(*this);
    behavior->BType = type;
    if (ReuseBehaviors)
        _loadedBehaviors[type] = behavior;
    if (BehaviorInitializer)
        BehaviorInitializer(*behavior);
    return behavior;
}

void MsmCore::Retire(BehaviorPtr behavior) {
    _retired.push_back(std::move(behavior));
}

// ---- passes ----------------------------------------------------------------------------

template <typename Call>
void MsmCore::RunPass(Call call, bool testBefore) {
    _retired.clear();  // nothing of this machine is on the stack between frames
    _updating = true;
    // Covers a throwing call; with the flag left set, every later request would only be stored.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_updating};

    bool stopped = false;
    const auto current = _currentBehaviors;  // a Resume inside an update may change the list
    for (const auto& behavior : current) {
        // A request may be stored already when the pass begins, made while a change was suspended.
        // Update then calls no behaviour; PostUpdate, which does not test here, calls at most one
        // and stops after it.
        if (testBefore && _stateAfterCurrent) {
            stopped = true;
            break;
        }
        // Skips what such a Resume has exited. What it entered is not in the copy and gets its
        // first call in a later pass.
        if (!IsCurrent(behavior.get()))
            continue;
        call(*behavior);
        if (_stateAfterCurrent) {
            stopped = true;
            break;
        }
    }
    if (!stopped) {
        // Copied only now, so a floating behaviour added by a current one during this pass is
        // still called in it.
        const auto floating = _floatingBehaviors;
        for (const auto& [type, behavior] : floating) {
            if (testBefore && _stateAfterCurrent)
                break;
            if (!IsFloating(type))
                continue;
            call(*behavior);
            if (_stateAfterCurrent)
                break;
        }
    }
    // Cleared by hand before the request is performed; otherwise GotoState would store it again.
    _updating = false;
    if (_stateAfterCurrent) {
        const int next = *_stateAfterCurrent;
        // Emptied before the call, or the new change would take it for a request made in its own
        // Enter. While a change is suspended, GotoState stores it again for a later pass.
        _stateAfterCurrent.reset();
        GotoState(next, false);
    }
}

void MsmCore::Update() {
    RunPass([](StateBehaviorParent& b) { b.Update(); }, true);
}

void MsmCore::PostUpdate() {
    RunPass([](StateBehaviorParent& b) { b.PostUpdate(); }, false);
}

// ---- floating behaviours ---------------------------------------------------------------

bool MsmCore::IsFloating(BehaviorType type) const {
    return std::any_of(_floatingBehaviors.begin(), _floatingBehaviors.end(),
                       [&](const auto& entry) { return entry.first == type; });
}

void MsmCore::AddFloatingBehavior(BehaviorType type) {
    if (IsFloating(type)) {
        engine::Log::Error("Floating behavior: " + type.Name() + " already added");
        return;
    }
    BehaviorPtr behavior = LoadBehavior(type);
    // Listed before Enter, unlike a current behaviour: an Enter that adds its own type gets the
    // error rather than a second instance. `behavior` keeps the instance alive if Enter removes
    // it.
    _floatingBehaviors.emplace_back(type, behavior);
    LogBehaviorLine("        Enter: " + type.Name());
    behavior->Enter();
    // During a change the parameters stay, because behaviours not yet entered may read them;
    // ContinueStateChange clears them at its end.
    if (!_stateChange)
        _param.clear();
}

void MsmCore::RemoveFloatingBehavior(BehaviorType type) {
    auto found = std::find_if(_floatingBehaviors.begin(), _floatingBehaviors.end(),
                              [&](const auto& entry) { return entry.first == type; });
    if (found == _floatingBehaviors.end())
        return;
    BehaviorPtr behavior = found->second;
    LogBehaviorLine("        Exit: " + type.Name());
    behavior->Exit();
    behavior->CleanData();
    // Exit may have added or removed other floating behaviours: look it up again.
    auto again = std::find_if(_floatingBehaviors.begin(), _floatingBehaviors.end(),
                              [&](const auto& entry) { return entry.second == behavior; });
    if (again != _floatingBehaviors.end())
        _floatingBehaviors.erase(again);
    Retire(std::move(behavior));
}

// ---- tables ----------------------------------------------------------------------------

void MsmCore::PreInitializeData(DataTablePtr table) {
    // A null table is ignored, so `_data`, created with the machine, is never null and the
    // accessors use it unchecked. The old table is replaced, not merged.
    if (table)
        _data = std::move(table);
}

void MsmCore::SetParam(const std::string& id, AnyObject obj) {
    if (_param.contains(id)) {
        engine::Log::Warning("Overwriting parameter: " + id + " with " + obj.ToString());
    }
    _param[id] = std::move(obj);
}

// A missing id gives an empty AnyObject and adds no entry, so HasParam still says false
// afterwards.
AnyObject MsmCore::GetParam(const std::string& id) {
    auto found = _param.find(id);
    if (found == _param.end()) {
        engine::Log::Error("Could not find data: " + id);
        return {};
    }
    return found->second;
}

void MsmCore::SetData(const std::string& id, AnyObject obj) {
    if (_data->contains(id)) {
        engine::Log::Warning("Overwriting data: " + id + " with " + obj.ToString());
    }
    (*_data)[id] = std::move(obj);
}

AnyObject MsmCore::GetData(const std::string& id) {
    auto found = _data->find(id);
    if (found == _data->end()) {
        engine::Log::Error("Could not find data: " + id);
        return {};
    }
    return found->second;
}

void MsmCore::ReportTypeMismatch(const std::string& id) {
    engine::Log::Error("Data " + id + " holds another type than the one asked for");
}

engine::RoutineHandle MsmCore::StartRoutine(engine::Routine routine) {
    Util::RoutineRunner* host = _routineRunner.Get();
    if (!host) {
        engine::Log::Error("No routine host: the routine was not started");
        return {};
    }
    return host->StartRoutine(std::move(routine));
}

void MsmCore::ExitMachine(int code) {
    if (OnExitMachine)
        OnExitMachine(code);
}

// ---- queries ---------------------------------------------------------------------------

bool MsmCore::IsCurrent(const StateBehaviorParent* behavior) const {
    return std::any_of(_currentBehaviors.begin(), _currentBehaviors.end(),
                       [&](const BehaviorPtr& b) { return b.get() == behavior; });
}

bool MsmCore::BehaviorActive(BehaviorType type) const {
    return std::any_of(_currentBehaviors.begin(), _currentBehaviors.end(),
                       [&](const BehaviorPtr& b) { return b->BType == type; });
}

StateBehaviorParent* MsmCore::GetBehavior(BehaviorType type) const {
    for (const auto& b : _currentBehaviors) {
        if (b->BType == type)
            return b.get();
    }
    engine::Log::Error("Behavior " + type.Name() + " is not active or does not exist");
    return nullptr;
}

std::vector<StateBehaviorParent*> MsmCore::CurrentBehaviors() const {
    std::vector<StateBehaviorParent*> out;
    out.reserve(_currentBehaviors.size());
    for (const auto& b : _currentBehaviors)
        out.push_back(b.get());
    return out;
}

const BehaviorList* MsmCore::StateBehaviors(int id) const {
    auto found = _states.find(id);
    return found == _states.end() ? nullptr : found->second->Behaviors.get();
}

void MsmCore::PrintStates() const {
    std::string text = "StateMachine: ";
    // `at` cannot throw here: RegisterState puts each id into both containers, and nothing removes
    // one.
    for (int id : _stateOrder) {
        const State& state = *_states.at(id);
        text += state.DebugName;
        for (const auto& type : *state.Behaviors)
            text += "\n" + type.Name();
        text += "\n\n";
    }
    DebugLog::Write(text);
}

}  // namespace Ombrel::Util::ModularStateMachine
