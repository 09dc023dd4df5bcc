// splash_behaviour.h -- shows the splash view with the start-up progress texts.
#pragma once

#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "screens/startup/startup_views.h"
#include "services/core/percentage_callback.h"

namespace Ombrel::Controllers::MainMachine {

// Keeps the view and the subscription between Enter and Exit; the texts themselves come from the
// loading steps.
class SplashBehaviour : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.SplashBehaviour";
    void Enter() override;
    void Exit() override;
    void Update() override { _isInit = true; }

private:
    // Also copied into the progress callback, which looks the view up at each report.
    engine::Handle<UI::SplashView> _view;
    // Held as a member so that the subscription lasts beyond Enter; Exit replaces it with an empty
    // one.
    Corvane::Runtime::PercentageCallback::Subscription _percentage;
    bool _isInit = false;
};

}  // namespace Ombrel::Controllers::MainMachine
