// daily_reward_icon.h -- one day of the daily-reward popup: its label, its coins (the
// localised text's "GOLD" parameter), the coin picture and the star of the day being paid.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Ombrel::UI {

class DailyRewardIcon final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.DailyRewardIcon";

    engine::Handle<engine::ui::Text> dayText;
    engine::Handle<engine::ui::Text> rewardText;
    engine::Handle<engine::ui::Image> rewardIcon;
    engine::Handle<engine::ui::Image> starIcon;
    // The tile behind the day: past, today and ahead each have their own art.
    engine::Handle<engine::ui::Image> tile;
};

}  // namespace Ombrel::UI
