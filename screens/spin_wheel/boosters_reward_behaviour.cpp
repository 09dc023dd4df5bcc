// boosters_reward_behaviour.cpp -- the prize screen.
#include "screens/spin_wheel/boosters_reward_behaviour.h"

#include <string>

#include "engine/core/log.h"
#include "engine/localisation/localisation.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "model/config/game/constants.h"
#include "model/gameplay/rewards/boosters.h"
#include "model/main_machine/messages.h"
#include "monetisation/ads/ad_info.h"
#include "monetisation/ads/rewarded_ad_screen_behaviour.h"
#include "presentation/audio/sfx_manager.h"
#include "screens/common/view_builder.h"
#include "screens/common/wall_clock.h"

namespace Ombrel::Controllers::MainMachine {

// Presents the won booster, grants it once and leads on to the upgrade screen or to another spin
// paid for with an advert. Enter needs the save, the view data and a prize; if one is missing it
// logs an error and shows nothing. Both buttons go through GiveReward, so the prize is saved
// before any advert starts and does not depend on how the advert ends. Exit stops the animations
// and lets go of the view, the save and the result.
void BoostersRewardBehaviour::Enter() {
    // Exit leaves this flag alone, so it is cleared here; otherwise a second prize on the same
    // behaviour would never be granted.
    _granted = false;
    _data = Get<Model::SaveFile::PersistentData>();
    auto creation = Has<ViewCreationData>() ? Get<ViewCreationData>() : nullptr;
    _result = HasParam<BoosterResult>() ? GetParam<BoosterResult>() : nullptr;
    if (!_data || !creation || !_result || !_result->Reward) {
        engine::Log::Error("BoostersRewardBehaviour: no save, view data or prize");
        return;
    }
    _view = StateBehaviorExtensions::LoadGameView<UI::BoosterRewardsView>(*this, *creation);
    UI::BoosterRewardsView* view = _view.Get();
    if (!view)
        return;
    Set<UI::BoosterRewardsView>(_view);
    const auto& booster = *_result->Reward;
    if (auto* icon = view->BoosterIcon.Get())
        if (auto* images = engine::RenderSystem::Of(view->GetScene()).Images()) {
            // The vector art is requested at the icon's own layout size, cut to whole units.
            const auto size = icon->Rect().sizeDelta;
            icon->sprite = images->GetSprite("art/" + booster.BoosterIcon + ".svg",
                                             static_cast<int>(size.x), static_cast<int>(size.y));
        }
    if (auto* description = view->BoosterDescription.Get())
        description->SetText(
            engine::Localisation::Shared().Translate(booster.Localizable_description));
    if (auto* collect = view->CollectButton.Get())
        AddListener(collect->onClick, [this] { CollectReward(); });
    if (auto* more = view->MoreBoostersButton.Get()) {
        AddListener(more->onClick, [this] { SpinAgain(); });
        // Hidden before the availability question is sent, so a prompt answer is not overwritten.
        more->GetObject().SetActive(false);
    }
    // The handler has to be in place before the question goes out, or an answer sent straight away
    // would be missed.
    AddMessageHandler<AdAvailableMsg>([this](const AdAvailableMsg& m) { AdAvailable(m); });
    SendMessage(CheckAdAvailavilityMsg{});
    RevealPrize();
}

// Enter calls this only once the view is known to exist, so the handle is not checked here.
void BoostersRewardBehaviour::RevealPrize() {
    UI::BoosterRewardsView* view = _view.Get();
    if (auto* icon = view->BoosterIcon.Get()) {
        engine::Transform& t = icon->GetObject().GetTransform();
        t.SetLocalScale({0.2f, 0.2f, 1.0f});
        _reveal = engine::tween::Scale(t, 1.0f, kRevealSeconds);
        // OutBack carries the icon a little past full size before it settles at 1.
        _reveal.SetEase(engine::Ease::OutBack);
    }
    if (auto* burst = view->Burst.Get()) {
        // A full turn in 8 seconds is 45 degrees per second. It ends at the angle it began with,
        // so linear easing makes the endless restart seamless.
        _burst = engine::tween::LocalRotate(burst->GetObject().GetTransform(), {0, 0, -360.0f},
                                            8.0f, engine::tween::RotateMode::FastBeyond360);
        _burst.SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
    }
    if (auto* sfx = Util::SfxManager::Instance(view->GetScene()))
        sfx->Play(UI::ClipSound("sfx_wheel_win").get());
}

void BoostersRewardBehaviour::AdAvailable(const AdAvailableMsg& m) {
    // RemainingRewards counts the wedge just won, so 1 means nothing is left to spin for and the
    // button stays hidden; with 3 it shows as soon as an advert is available.
    if (UI::BoosterRewardsView* view = _view.Get())
        if (auto* more = view->MoreBoostersButton.Get())
            more->GetObject().SetActive(m.Available && _result && _result->RemainingRewards > 1);
}

void BoostersRewardBehaviour::GiveReward() {
    // Granted once, whichever button goes first.
    if (_granted || !_data || !_result || !_result->Reward)
        return;
    _granted = true;
    // The activation time comes from WallClock, the clock BoostersBehaviour later measures the
    // elapsed time against.
    Model::Gameplay::BoosterLifecycle::Grant(*_result->Reward, *_data, WallClock::Of(*this).Now());
    Model::SaveFile::PersistentData::Save(*_data);
}

// If the prize is already granted, GiveReward does nothing and only the change of state remains.
void BoostersRewardBehaviour::CollectReward() {
    GiveReward();
    ChangeState(MainMachineState::UPGRADE);
}

// Grants first, then asks for the advert. The granted flag doubles as the guard against a second
// press, which would otherwise add another handler and another advert.
void BoostersRewardBehaviour::SpinAgain() {
    if (_granted)
        return;  // the advert is already on its way
    GiveReward();
    if (!Model::Constants::Config) {
        ChangeState(MainMachineState::UPGRADE);
        return;
    }
    _closedHandler = AddMessageHandler<RewardedAdClosedMsg>(
        [this](const RewardedAdClosedMsg& m) { SpinAgain2(m); });
    // The parameter is set before the behaviour is added, so that it is there when the advert
    // screen starts.
    SetParam<AdInfo>(std::make_shared<AdInfo>(Model::Constants::Config->AdConfig.BoosterWheel, ""));
    AddBehavior<RewardedAdScreenBehaviour>();
}

// Removes its own handler first, so one request gets one answer. Only an advert that earned its
// reward leads back to the wheel.
void BoostersRewardBehaviour::SpinAgain2(const RewardedAdClosedMsg& m) {
    RemoveMessageHandler<RewardedAdClosedMsg>(_closedHandler);
    if (!m.GiveReward) {
        ChangeState(MainMachineState::UPGRADE);  // the prize is already granted
        return;
    }
    SendMessage(SpinWheelAgainMsg{});
    ChangeState(MainMachineState::BOOSTERS);
}

// The tweens drive transforms inside the view, and the burst loops without end, so both are killed
// before the view is unloaded.
void BoostersRewardBehaviour::Exit() {
    if (_reveal.IsActive())
        _reveal.Kill();
    if (_burst.IsActive())
        _burst.Kill();
    _reveal = {};
    _burst = {};
    if (UI::BoosterRewardsView* view = _view.Get())
        StateBehaviorExtensions::UnloadGameView(*this, view);
    _view.Reset();
    _data.reset();
    _result.reset();
}

}  // namespace Ombrel::Controllers::MainMachine
