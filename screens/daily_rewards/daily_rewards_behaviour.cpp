// daily_rewards_behaviour.cpp -- the daily-reward popup.
#include "screens/daily_rewards/daily_rewards_behaviour.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "model/config/game/constants.h"
#include "model/gameplay/daily/daily_streak.h"
#include "presentation/audio/sfx_manager.h"
#include "screens/common/debug_line.h"
#include "screens/common/view_builder.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

using Model::Gameplay::DailyDayState;

// White at half alpha, for days still ahead: it goes on both texts and the coin, while the tile
// changes its art instead.
const engine::Color kDisabled{1.0f, 1.0f, 1.0f, 0.5f};

}  // namespace

void DailyRewardsBehaviour::Enter() {
    // Cleared on entry so that each showing of the popup can pay once; GiveReward sets it.
    _paid = false;
    _data = Get<Model::SaveFile::PersistentData>();
    auto creation = Has<ViewCreationData>() ? Get<ViewCreationData>() : nullptr;
    const auto config = Model::Constants::Config;
    // Leaving here keeps `_view` empty and pays nothing: no OK listener has been attached yet.
    if (!_data || !creation || !config) {
        engine::Log::Error("DailyRewardsBehaviour: no save, view data or configuration");
        return;
    }
    _view = StateBehaviorExtensions::LoadGameView<UI::DailyRewardsView>(*this, *creation);
    UI::DailyRewardsView* view = _view.Get();
    if (!view)
        return;
    Set<UI::DailyRewardsView>(_view);
    if (auto* canvas = view->Canvas.Get())
        canvas->sortingOrder = UI::DailyRewardsView::kSortingOrder;
    if (auto* ok = view->okButton.Get())
        AddListener(ok->onClick, [this] { OnPressOk(); });
    // The same streak count that GiveReward pays from. Opening the popup only reads it, so the
    // save stays as it was until OK.
    const int d = _data->gameProgress.consecutiveDaysPlayed;
    const auto days = view->Days();
    // `i` counts from zero, so 0 is day1Icon. Days() returns five entries and the index is not
    // checked, so kStreakDays must not grow beyond five without the view growing too.
    for (int i = 0; i < Model::Gameplay::kStreakDays; ++i) {
        const auto look = DailyDayState(i, d);
        SetRewardGold(days[static_cast<std::size_t>(i)],
                      Model::Gameplay::DailyDayGold(config->DailyRewardConfig, i), look.current,
                      look.disabled);
    }
    if (auto* sfx = Util::SfxManager::Instance(view->GetScene()))
        sfx->Play(UI::ClipSound("sfx_reward_chest").get());
}

void DailyRewardsBehaviour::SetRewardGold(UI::DailyRewardIcon* icon, int gold, bool isCurrent,
                                          bool isDisabled) {
    // An empty handle in the view gives a null icon here; that day is skipped and the others are
    // still filled.
    if (!icon)
        return;
    if (auto* text = icon->rewardText.Get())
        text->SetParameter("GOLD", std::to_string(gold));
    // Disabled is tested first and wins if both flags are set. A day with neither flag is a past
    // one: white, with the claimed art chosen below. The today case reads `_view`, so it needs a
    // loaded view.
    const engine::Color color = isDisabled  ? kDisabled
                                : isCurrent ? _view->selectedDayColor
                                            : engine::Color::White();
    if (auto* text = icon->dayText.Get())
        text->color = color;
    if (auto* text = icon->rewardText.Get())
        text->color = color;
    if (auto* image = icon->rewardIcon.Get())
        image->color = color;
    if (auto* star = icon->starIcon.Get())
        star->GetObject().SetActive(isCurrent);
    auto* tile = icon->tile.Get();
    // Without a tile or an image cache the art stays as the view was built, and the colours and
    // star set above still apply.
    auto* images = tile ? engine::RenderSystem::Of(tile->GetScene()).Images() : nullptr;
    if (images) {
        const char* art = isDisabled  ? "daily_day_locked"
                          : isCurrent ? "daily_day_today"
                                      : "daily_day_claimed";
        tile->sprite = images->GetSprite(std::string("art/") + art + ".svg");
    }
}

void DailyRewardsBehaviour::OnPressOk() {
    DebugLine("DailyRewardsBehaviour: OnPressOk");
    // Paying comes before the removal because Exit drops `_data`, and GiveReward does nothing
    // without it.
    GiveReward();
    RemoveFloatingBehavior<DailyRewardsBehaviour>();
}

void DailyRewardsBehaviour::GiveReward() {
    const auto config = Model::Constants::Config;
    // One payment per popup, however often OK is pressed before it goes.
    if (_paid || !_data || !config)
        return;
    _paid = true;
    auto& progress = _data->gameProgress;
    const int gold =
        Model::Gameplay::DailyRewardGold(config->DailyRewardConfig, progress.consecutiveDaysPlayed);
    progress.Coins.SetValue(progress.Coins.Value() + gold);
    // Saved in the same step as the credit, so the coins do not depend on a later save.
    Model::SaveFile::PersistentData::Save(*_data);
}

// Closing by any way other than OK credits nothing, since GiveReward is called from OnPressOk
// alone. The view is unloaded before its handle is reset because the call takes the pointer from
// that handle.
void DailyRewardsBehaviour::Exit() {
    StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
    _view.Reset();
    _data.reset();
}

}  // namespace Ombrel::Controllers::MainMachine
