// state_behavior.h -- the two kinds of behaviour: plain (StateBehavior<>) and control
// (StateBehavior<E>, the only kind that can change its machine's state).
#pragma once

#include <stdexcept>

#include "framework/msm/msm.h"
#include "framework/msm/state_behavior_parent.h"

namespace Ombrel::Util::ModularStateMachine {

// A control behaviour, typed to its machine's state enumeration.
template <typename E>
class StateBehavior : public StateBehaviorParent {
public:
    // A machine over another enumeration is a programming error.
    void SetSTM(IMSM& machine) override {
        StateBehaviorParent::SetSTM(machine);
        emsm = dynamic_cast<Msm<E>*>(&machine);
        if (!emsm)
            throw std::logic_error("control behaviour attached to a machine of another state type");
    }

protected:
    void ChangeState(E state) { emsm->ChangeState(state); }
    void ChangeStateAdditive(E state) { emsm->ChangeStateAdditive(state); }
    void GotoPreviousState(E state) { emsm->GotoPreviousState(state); }
    void GotoPreviousState() { emsm->GotoPreviousState(); }
    void ClearPreviousStateHistory() { emsm->ClearPreviousStateHistory(); }

    Msm<E>* emsm = nullptr;
};

// A plain behaviour: data, parameters, messages and floating behaviours only.
template <>
class StateBehavior<void> : public StateBehaviorParent {};

}  // namespace Ombrel::Util::ModularStateMachine
