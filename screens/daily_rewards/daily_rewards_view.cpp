// daily_rewards_view.cpp -- the popup's layout on the 1440 x 2960 reference.
#include "screens/daily_rewards/daily_rewards_view.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "screens/common/view_builder.h"

namespace Ombrel::UI {

namespace {

constexpr float kTitleText = 84.0f;
constexpr float kDayText = 40.0f;
constexpr float kGoldText = 44.0f;
// With the positions below, neighbours 260 apart leave 40 between tiles 220 wide, and rows 320
// apart leave 60 between tiles 260 high. A larger tile needs new positions.
constexpr engine::Vector2 kTile{220, 260};
// Days 1-3 on the upper row, 4-5 below, centred.
constexpr engine::Vector2 kTilePositions[5] = {
    {-260, 260}, {0, 260}, {260, 260}, {-130, -60}, {130, -60}};

}  // namespace

// The root must already carry a DailyRewardsView, as the pointer is used unchecked;
// BuiltOnWakeTemplate adds the view before the builder for that reason.
void BuildDailyRewardsView(engine::SceneObject& root) {
    auto& view = *root.GetComponent<DailyRewardsView>();
    ViewBuilder b(root, DailyRewardsView::kSortingOrder);
    engine::SceneObject& panel =
        b.Panel({1100, 1300}, "panel_header_gold", -10, "daily_rewards_title", kTitleText);
    b.Picture(b.Node("Chest", panel, {0.5f, 1.0f}, {0, -230}, {260, 240}), "daily_chest_open");

    // In day order, so that slot `i` agrees with kTilePositions[i] and with the order Days()
    // returns.
    engine::Handle<DailyRewardIcon>* slots[5] = {&view.day1Icon, &view.day2Icon, &view.day3Icon,
                                                 &view.day4Icon, &view.day5Icon};
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Day" + std::to_string(i + 1);
        // The extra -80 moves the whole grid down, clear of the chest: day 1 lands at {-260, 180}
        // and day 4 at {-130, -140}.
        engine::SceneObject& day = b.Node(name.c_str(), panel, {0.5f, 0.5f},
                                          kTilePositions[i] + engine::Vector2{0, -80}, kTile);
        auto& icon = day.AddComponent<DailyRewardIcon>();
        // Only a starting look: SetRewardGold swaps the art once the day's state is known.
        icon.tile = &b.Picture(day, "daily_day_locked");
        auto& dayText = b.Label(b.Node("DayText", day, {0.5f, 1.0f}, {0, -50}, {200, 60}),
                                "daily_rewards_day", kDayText);
        dayText.SetParameter("DAY", std::to_string(i + 1));
        icon.dayText = &dayText;
        icon.rewardIcon =
            &b.Picture(b.Node("Coin", day, {0.5f, 0.5f}, {0, -5}, {96, 96}), "icon_coin");
        // The "GOLD" parameter is left for SetRewardGold, because the amount comes from the
        // configuration; "DAY" is fixed, so it is set above.
        icon.rewardText = &b.Label(b.Node("Gold", day, {0.5f, 0.0f}, {0, 45}, {200, 60}),
                                   "daily_rewards_gold", kGoldText);
        // Hung on the tile's top right corner. SetRewardGold switches the star's object off on
        // every day but today's.
        icon.starIcon =
            &b.Picture(b.Node("Star", day, {1.0f, 1.0f}, {-20, -10}, {90, 90}), "icon_star");
        *slots[i] = icon;
    }
    engine::SceneObject& ok = b.Node("OkButton", panel, {0.5f, 0.0f}, {0, 170}, {560, 180});
    // The empty icon leaves the caption alone on the face. DailyRewardsBehaviour::Enter attaches
    // the click.
    view.okButton = &b.Button(ok, "button_green", "", "daily_rewards_ok");
}

}  // namespace Ombrel::UI
