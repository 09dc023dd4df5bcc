// ad_monitor_behaviour.h -- answers each CheckAdAvailavilityMsg once, at once, with
// AdAvailableMsg carrying whether a rewarded video is loaded now.
#pragma once

#include <string_view>

#include "framework/msm/state_behavior.h"

namespace Ombrel::Controllers::MainMachine {

class AdMonitorBehaviour final : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.AdMonitorBehaviour";

    void Enter() override;
    void Exit() override;

private:
    void Answer(bool available);
};

}  // namespace Ombrel::Controllers::MainMachine
