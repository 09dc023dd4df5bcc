// interstitial_ad_screen_behaviour.h -- asks the network for the interstitial and ends
// within its own entry: InterstitialClosedMsg is sent at once, without waiting for the
// advert, and the game is not left paused.
#pragma once

#include <string_view>

#include "framework/msm/state_behavior.h"

namespace Ombrel::Controllers::MainMachine {

class InterstitialAdScreenBehaviour final : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.InterstitialAdScreenBehaviour";
    static constexpr const char* kPlacement = "match_end_interstitial";

    void Enter() override;
    void Exit() override;
    void Update() override;

private:
    bool _removeOnUpdate = false;
    bool _exited = false;
};

}  // namespace Ombrel::Controllers::MainMachine
