// test_machine.h -- a small machine and recording behaviours for the machine's tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/msm/msm.h"
#include "framework/msm/state_behavior.h"

namespace Ombrel::Util::ModularStateMachine::testing {

enum class S { A, B, C, D, E, F, X, Y };

inline std::string_view ToString(S s) {
    static constexpr std::string_view names[] = {"A", "B", "C", "D", "E", "F", "X", "Y"};
    return names[static_cast<int>(s)];
}

using TestMsm = Msm<S>;

// What the recording behaviours saw, and what each of them should do when called.
struct Script {
    std::vector<std::string> journal;
    std::map<std::string, std::function<void(StateBehaviorParent&)>> onEnter, onExit, onUpdate,
        onPostUpdate;
    TestMsm* machine = nullptr;

    void Clear() { *this = Script{}; }
};
inline Script& script() {
    static Script s;
    return s;
}

inline void Run(std::map<std::string, std::function<void(StateBehaviorParent&)>>& hooks,
                const std::string& name, StateBehaviorParent& self) {
    auto found = hooks.find(name);
    if (found != hooks.end())
        found->second(self);
}

// A behaviour that writes "enter N", "exit N", "update N", "post N" and runs its hooks.
template <typename Base, char Name>
class Recorder : public Base {
public:
    static std::string QualifiedName() { return std::string("Test.") + Name; }
    static std::string N() { return std::string(1, Name); }
    void Enter() override {
        script().journal.push_back("enter " + N());
        Run(script().onEnter, N(), *this);
    }
    void Exit() override {
        script().journal.push_back("exit " + N());
        Run(script().onExit, N(), *this);
    }
    void Update() override {
        script().journal.push_back("update " + N());
        Run(script().onUpdate, N(), *this);
    }
    void PostUpdate() override {
        script().journal.push_back("post " + N());
        Run(script().onPostUpdate, N(), *this);
    }
    // Control behaviours only: what a screen does to move on.
    void Go(S state) requires std::is_base_of_v<StateBehavior<S>, Base> {
        this->ChangeState(state);
    }
    // Gives hooks the protected operations.
    using StateBehaviorParent::ExitMachine;
    using StateBehaviorParent::GetParam;
    using StateBehaviorParent::HasParam;
};

template <char Name>
using Plain = Recorder<StateBehavior<>, Name>;
template <char Name>
using Control = Recorder<StateBehavior<S>, Name>;

using BA = Plain<'a'>;
using BB = Plain<'b'>;
using BC = Plain<'c'>;
using BD = Plain<'d'>;
using BE = Plain<'e'>;
using FA = Plain<'f'>;  // used as a floating behaviour
using FB = Plain<'g'>;  // used as a floating behaviour
using CA = Control<'x'>;
using CB = Control<'y'>;

inline std::vector<std::string> Names(const MsmCore& m) {
    std::vector<std::string> out;
    for (auto* b : m.CurrentBehaviors())
        out.push_back(b->BType.Name());
    return out;
}

}  // namespace Ombrel::Util::ModularStateMachine::testing
