// load_view.h -- the behaviour that shows view T for as long as its state lasts and
// shares it with the state's other behaviours (Get<T>()).
#pragma once

#include <string>

#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "framework/msm/state_behavior.h"

namespace Ombrel::Controllers {

template <typename T>
class LoadView : public Util::ModularStateMachine::StateBehavior<> {
public:
    static std::string QualifiedName() {
        return "Ombrel.Controllers.LoadView<" + Util::QualifiedNameOf<T>() + ">";
    }

    void Enter() override {
        std::shared_ptr<ViewCreationData> creationData = Get<ViewCreationData>();
        if (!creationData)
            return;  // the machine has reported the missing entry
        _view = StateBehaviorExtensions::LoadGameView<T>(*this, *creationData);
        Set<T>(_view);
    }
    void Exit() override {
        StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
        _view.Reset();
    }

private:
    engine::Handle<T> _view;
};

}  // namespace Ombrel::Controllers
