// daily_rewards_behaviour.h -- the daily-reward popup floating over the upgrade screen: the
// five days of the streak, the day being paid marked, its coins credited by OK alone.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/progress/persistent_data.h"
#include "screens/daily_rewards/daily_rewards_view.h"

namespace Ombrel::Controllers::MainMachine {

class DailyRewardsBehaviour final : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.DailyRewardsBehaviour";

    void Enter() override;
    void Exit() override;

    // Public: tests and the demo press it as a player would.
    void OnPressOk();

    // Sets one day's coins and look: half transparent ahead, `selectedDayColor` today.
    void SetRewardGold(UI::DailyRewardIcon* icon, int gold, bool isCurrent, bool isDisabled);

private:
    void GiveReward();

    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    engine::Handle<UI::DailyRewardsView> _view;
    bool _paid = false;
};

}  // namespace Ombrel::Controllers::MainMachine
