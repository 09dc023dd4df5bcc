// main_state_behaviors.h -- the behaviour types that fill the main state table.
//
// The table (which behaviour stands where, plain or control) is fixed here in the shell;
// the behaviours themselves live in the screens and modules below it, which never see the
// table. The game provides their types by name, and MainMachineMsm puts every provided type
// into each slot of that name, in the table's order. A slot nobody provided stays out of its
// state, so a state lists only behaviours that exist.
//
//     MainStateBehaviors behaviors;
//     behaviors.Provide<AdMonitorBehaviour>()          // every state but TESTING, SPLASH
//              .Provide<LoadView<PlayView>>();         // the in-match states
//     MainMachineMsm machine(runner, behaviors);
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/msm/behavior_type.h"
#include "model/main_machine/main_machine_state.h"

namespace Ombrel::Controllers::MainMachine {

// One place in a state's behaviour list: the type's short name and its kind.
struct BehaviorSlot {
    std::string_view name;
    bool control = false;  // a control behaviour (ControlBh), else plain (Bh)
};

struct MainStateRow {
    MainMachineState state;
    std::vector<BehaviorSlot> behaviors;
};

// The sixteen states in registration order, each with its behaviours in entry order.
const std::vector<MainStateRow>& MainStateTable();

class MainStateBehaviors {
public:
    using BehaviorType = Util::ModularStateMachine::BehaviorType;

    // Provides T for every slot of its short name ("LoadView<PlayView>"). A name the
    // table does not hold, a kind that does not match its slots, or a second type of
    // the same name is a programming error and throws std::invalid_argument.
    template <typename T>
    MainStateBehaviors& Provide() {
        constexpr bool control = Util::ModularStateMachine::ControlBehavior<T, MainMachineState>;
        static_assert(control || Util::ModularStateMachine::PlainBehavior<T>,
                      "a main state behaviour derives from StateBehavior or "
                      "StateBehavior<MainMachineState>");
        Add(BehaviorType::Of<T>(), control);
        return *this;
    }

    // The type provided for that name, or an invalid type.
    BehaviorType Find(std::string_view name) const;
    bool Empty() const { return _types.empty(); }

private:
    void Add(BehaviorType type, bool control);

    std::unordered_map<std::string, BehaviorType> _types;
};

}  // namespace Ombrel::Controllers::MainMachine
