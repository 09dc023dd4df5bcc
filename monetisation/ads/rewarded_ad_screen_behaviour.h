// rewarded_ad_screen_behaviour.h -- one rewarded showing on top of the current state:
// pauses the game and the music while it runs, then sends RewardedAdClosedMsg (true
// only for an advert watched to the end) and removes itself.
#pragma once

#include <memory>
#include <string_view>

#include "framework/msm/state_behavior.h"
#include "monetisation/ads/rewarded_ad.h"

namespace Ombrel::Controllers::MainMachine {

class RewardedAdScreenBehaviour final : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.RewardedAdScreenBehaviour";

    void Enter() override;
    void Exit() override;
    void Update() override;

    RewardedAd* Ad() const { return _ad.get(); }

private:
    void ExitAd();

    std::unique_ptr<RewardedAd> _ad;
    bool _giveReward = false;
    bool _closed = false;
    bool _exited = false;
    bool _closeOnUpdate = false;
};

}  // namespace Ombrel::Controllers::MainMachine
