// sub_msm.h -- runs a child machine inside one state of its parent. The child shares
// the parent's data table; when a child behaviour calls ExitMachine, the parent goes
// to the exit state if one was set, else back to its previous state.
#pragma once

#include <memory>
#include <string>

#include "framework/msm/state_behavior.h"

namespace Ombrel::Util::ModularStateMachine {

template <typename T, typename E>
class SubMSM : public StateBehavior<E> {
public:
    static std::string QualifiedName() {
        return "Ombrel.Util.ModularStateMachine.SubMSM<" + QualifiedNameOf<T>() + ">";
    }

    void SetExitState(E state) {
        _exitState = state;
        _exitStateAssigned = true;
    }

    void Enter() override {
        _subMsm = std::make_unique<T>();
        if (auto* runner = this->stm->GetRoutineRunner())
            _subMsm->SetRoutineRunner(runner);
        _subMsm->RegisterExitCallback([this](int code) { ExitSubMachine(code); });
        _subMsm->PreInitializeData(this->stm->Data());
        _subMsm->GotoDefaultFirstState();
    }
    void Update() override {
        if (_subMsm)
            _subMsm->Update();
    }
    void PostUpdate() override {
        if (_subMsm)
            _subMsm->PostUpdate();
    }
    void Exit() override {
        if (!_subMsm)
            return;
        _subMsm->ExitAllBehaviors();
        // The exit may have been started by one of the child's own behaviours: the
        // child is kept (idle) until this behaviour itself goes away.
        _finished = std::move(_subMsm);
    }

    // The child machine while this behaviour runs, else nullptr.
    T* Child() const { return _subMsm.get(); }

protected:
    virtual void ExitSubMachine(int code) {
        (void)code;
        if (_exitStateAssigned) {
            this->ChangeState(_exitState);
        } else {
            this->GotoPreviousState();
        }
    }

private:
    std::unique_ptr<T> _subMsm;
    std::unique_ptr<T> _finished;
    E _exitState{};
    bool _exitStateAssigned = false;
};

}  // namespace Ombrel::Util::ModularStateMachine
