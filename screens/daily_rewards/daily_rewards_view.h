// daily_rewards_view.h -- the daily-reward popup: five days of the streak and OK.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "framework/app/view.h"
#include "screens/daily_rewards/daily_reward_icon.h"

namespace Ombrel::UI {

class DailyRewardsView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.DailyRewardsView";
    // Above the upgrade screen (and its own popups).
    static constexpr int kSortingOrder = 100;

    engine::Handle<engine::ui::Button> okButton;
    engine::Handle<DailyRewardIcon> day1Icon, day2Icon, day3Icon, day4Icon, day5Icon;
    engine::Color selectedDayColor = engine::Color::FromBytes(0xff, 0xd2, 0x3c);

    std::array<DailyRewardIcon*, 5> Days() const {
        return {day1Icon.Get(), day2Icon.Get(), day3Icon.Get(), day4Icon.Get(), day5Icon.Get()};
    }
};

// Fills a waking DailyRewardsView copy.
void BuildDailyRewardsView(engine::SceneObject& root);

}  // namespace Ombrel::UI
