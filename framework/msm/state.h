// state.h -- a state (an ordered list of behaviour types) and its fluent builder.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/msm/behavior_type.h"

namespace Ombrel::Util::ModularStateMachine {

using BehaviorList = std::vector<BehaviorType>;

struct State {
    std::string DebugName;
    // Shared with the builder that registered the state, so behaviours appended
    // through the builder afterwards land in the state.
    std::shared_ptr<BehaviorList> Behaviors = std::make_shared<BehaviorList>();

    bool Lists(BehaviorType type) const {
        return std::find(Behaviors->begin(), Behaviors->end(), type) != Behaviors->end();
    }
};

template <typename E>
class StateBuilder {
public:
    StateBuilder() = default;
    StateBuilder(std::string debugName, E stateId)
        : DebugName(std::move(debugName)), StateId(stateId) {}

    // Appends a plain behaviour.
    template <PlainBehavior T>
    StateBuilder& Bh() {
        Behaviors->push_back(BehaviorType::Of<T>());
        return *this;
    }
    // Appends a control behaviour of this machine's enumeration.
    template <typename T>
    requires ControlBehavior<T, E> StateBuilder& ControlBh() {
        Behaviors->push_back(BehaviorType::Of<T>());
        return *this;
    }
    // Appends every behaviour of `list`, in order.
    StateBuilder& Add(const StateBuilder& list) {
        const BehaviorList copy = *list.Behaviors;  // `list` may be this builder
        Behaviors->insert(Behaviors->end(), copy.begin(), copy.end());
        return *this;
    }
    // Puts this builder's behaviours, as they are now, at the front of `stb`'s list;
    // returns this builder.
    StateBuilder& SubSt(const StateBuilder& stb) {
        const BehaviorList copy = *Behaviors;
        stb.Behaviors->insert(stb.Behaviors->begin(), copy.begin(), copy.end());
        return *this;
    }

    std::string DebugName;
    E StateId{};
    std::shared_ptr<BehaviorList> Behaviors = std::make_shared<BehaviorList>();
};

}  // namespace Ombrel::Util::ModularStateMachine
