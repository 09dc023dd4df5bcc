// boosters_reward_behaviour.h -- the prize screen over the wheel: Collect grants the booster
// and goes back to the upgrade screen; "more boosters" grants it too, then offers another
// spin for a watched rewarded advert.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "framework/msm/state_behavior.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/spin_wheel/booster_result.h"
#include "screens/spin_wheel/booster_views.h"

namespace Ombrel::Controllers::MainMachine {

struct AdAvailableMsg;
struct RewardedAdClosedMsg;

class BoostersRewardBehaviour final
    : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.BoostersRewardBehaviour";
    static constexpr float kRevealSeconds = 0.45f;

    void Enter() override;
    void Exit() override;

    // Controls (public: tests and the demo press them as a player would).
    void CollectReward();
    void SpinAgain();

private:
    void AdAvailable(const AdAvailableMsg& m);
    void GiveReward();
    void SpinAgain2(const RewardedAdClosedMsg& m);
    void RevealPrize();

    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    engine::Handle<UI::BoosterRewardsView> _view;
    std::shared_ptr<BoosterResult> _result;
    Util::HandlerId _closedHandler = 0;
    engine::Tween _reveal;
    engine::Tween _burst;
    bool _granted = false;
};

}  // namespace Ombrel::Controllers::MainMachine
