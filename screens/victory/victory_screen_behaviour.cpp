// victory_screen_behaviour.cpp -- the victory payout and its advert offers.
#include "screens/victory/victory_screen_behaviour.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "model/config/game/constants.h"
#include "model/gameplay/gun.h"
#include "model/gameplay/rewards/advert_payout.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/gameplay/saturating.h"
#include "model/main_machine/messages.h"
#include "monetisation/ads/ad_info.h"
#include "monetisation/ads/interstitial_ad_screen_behaviour.h"
#include "monetisation/ads/rewarded_ad_screen_behaviour.h"
#include "presentation/audio/sfx_manager.h"
#include "screens/common/debug_line.h"
#include "screens/leaderboards/leaderboard_handler.h"
#include "screens/tutorials/spend_money_tutorial_behaviour.h"
#include "screens/victory/victory_pose.h"
#include "services/core/cv_main.h"
#include "services/events/analytics.h"
#include "services/rating/rating_popup.h"

namespace Ombrel::Controllers::MainMachine {

using Model::Constants;
using Model::SaveFile::PersistentData;

// Pays out a won stage on entry, then waits for one of two buttons to leave for the upgrade state.
// Enter advances the stage, credits the results and saves before any press, so the buttons decide
// only about adverts. The rewarded path runs through ShowRewardedAd to AdClosed, which may add a
// bonus; the collect path is OnPressCollect, with an interstitial on later stages. Both share
// _leaving, so the first accepted press shuts out the other. Exit lets go of what Enter took.
void VictoryScreenBehaviour::Enter() {
    _leaving = false;
    // The results are read until Exit: by the payout, the advert bonus and the analytics events.
    _results = GetParam<Model::Gameplay::StageResults>();
    _view = StateBehaviorExtensions::LoadGameView<UI::VictoryView>(*this, *Get<ViewCreationData>());
    Set<UI::VictoryView>(_view);
    // The view may be null. Each use of it is guarded, so the payout and the save go ahead without
    // a screen.
    UI::VictoryView* view = _view.Get();

    _data = Get<PersistentData>();
    // This points into the data that _data keeps alive, so it must not outlast _data; Exit clears
    // both.
    _gameProgress = &_data->gameProgress;
    // Copied before the reward is asked for, because comparing the two lists is how a newly won
    // gun is found.
    const std::vector<std::string> unlockedBefore = _gameProgress->GetUnlockedWeaponIds();

    // Raised before the reward, so the reward lookup, the screen event and the rating call see the
    // next stage: after winning stage 4 they get 5. The advert events use LastStage from the
    // results instead.
    ++_gameProgress->currentStage;
    // Without the configuration or its rewards the stage still pays; only the gift is lost.
    Model::Gameplay::RewardInfo reward;
    if (const auto config = Constants::Config; config && config->Rewards)
        reward = config->Rewards->GetReward(*_gameProgress, *config);
    else
        engine::Log::Error(
            "VictoryScreenBehaviour: no configuration or level rewards; the stage "
            "gives no reward");

    // A gun won here is equipped at once.
    std::vector<std::string> unlocked = _gameProgress->GetUnlockedWeaponIds();
    if (unlocked.size() > unlockedBefore.size()) {
        // What remains are the new ids: {a, b} before and {a, b, c} after leaves {c}. If several
        // are new, the first in list order is equipped.
        std::erase_if(unlocked, [&](const std::string& id) {
            return std::find(unlockedBefore.begin(), unlockedBefore.end(), id) !=
                   unlockedBefore.end();
        });
        if (!unlocked.empty())
            _gameProgress->selectedGunId = unlocked.front();
    }
    ShowLevelReward(reward.icon, reward.message);

    if (view != nullptr) {
        if (auto* coins = view->coinsText.Get())
            coins->SetText(std::to_string(_results->earnedCoins));
        if (auto* orbs = view->orbsText.Get())
            orbs->SetText(std::to_string(_results->earnedOrbs));
        if (auto* more = view->RewardedAdButton.Get()) {
            AddListener(more->onClick, [this] { ShowRewardedAd(); });
            // The offer stays hidden until an AdAvailableMsg says that an advert is ready.
            more->GetObject().SetActive(false);
        }
        if (auto* collect = view->InterstitialAdButton.Get())
            AddListener(collect->onClick, [this] { OnPressCollect(); });
    }
    // The handler goes in before the question is sent, or an answer given during SendMessage would
    // be missed.
    AddMessageHandler<AdAvailableMsg>([this](const AdAvailableMsg& m) { AdAvailable(m); });
    SendMessage(CheckAdAvailavilityMsg{});

    // This comes after the gun is equipped, so the figure holds the gun just won.
    ShowCharacterPose();
    if (view != nullptr)
        view->StartRoutine(view->PlayVictorySfx());

    // The full stage earnings are credited here, whichever button is pressed later; AdClosed adds
    // only the bonus.
    _gameProgress->Orbs.SetValue(
        Model::Gameplay::CurrencySum(_gameProgress->Orbs.Value(), _results->earnedOrbs));
    _gameProgress->Coins.SetValue(
        Model::Gameplay::CurrencySum(_gameProgress->Coins.Value(), _results->earnedCoins));
    // The save follows the stage, gun and currency changes, so quitting on this screen keeps them
    // all.
    PersistentData::Save(*_data);
    // Leaderboards are optional. They get the plain stage totals; the advert bonus paid in
    // AdClosed is not added to them.
    if (Has<Model::Leaderboard::LeaderboardHandler>())
        if (auto boards = Get<Model::Leaderboard::LeaderboardHandler>())
            boards->AddStageTotals(Model::Leaderboard::TotalsOfVictory(_results->earnedCoins,
                                                                       _results->enemiesDestroyed));

    Util::Analytics::ViewVictoryScreen(_gameProgress->currentStage);

    // The spend-money tip asks about reminders when it shows.
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        if (auto* rating = services->Rating())
            rating->MatchEnd(_gameProgress->currentStage, [](bool) {});
    if (Constants::Config && Constants::Config->TutorialsEnabled &&
        !_gameProgress->tutorialProgress.SpendMoney)
        AddBehavior<SpendMoneyTutorialBehaviour>();
}

// Shows the gift of the stage. An icon "crate" is loaded as "art/crate.svg" at the size of the
// image's rectangle, cut to whole numbers. An empty icon hides the image and leaves the text
// untouched.
void VictoryScreenBehaviour::ShowLevelReward(const std::string& icon, const std::string& message) {
    UI::VictoryView* view = _view.Get();
    if (view == nullptr)
        return;
    engine::ui::Image* image = view->WeaponRewardIcon.Get();
    if (image == nullptr)
        return;
    if (icon.empty()) {
        image->SetEnabled(false);
        return;
    }
    // Switched on explicitly, since the image may have been disabled before.
    image->SetEnabled(true);
    if (auto* images = engine::RenderSystem::Of(view->GetScene()).Images()) {
        const auto size = image->GetComponent<engine::ui::RectTransform>()->sizeDelta;
        image->sprite = images->GetSprite("art/" + icon + ".svg", static_cast<int>(size.x),
                                          static_cast<int>(size.y));
    }
    if (auto* text = view->WeaponRewardText.Get())
        text->SetText(message);
}

// Puts a live figure in place of the view's placeholder, under the same parent. The view, the
// placeholder and its parent must all exist, otherwise no figure is made.
void VictoryScreenBehaviour::ShowCharacterPose() {
    UI::VictoryView* view = _view.Get();
    engine::SceneObject* placeholder =
        view != nullptr ? view->GameCharacterAnimator.Get() : nullptr;
    if (placeholder == nullptr)
        return;
    placeholder->SetActive(false);
    engine::Transform* parent = placeholder->GetTransform().Parent();
    if (parent == nullptr)
        return;
    const auto config = Constants::Config;
    const std::string characterId = _gameProgress->selectedCharacterId.value_or("");
    UI::VictoryPose& pose = UI::VictoryPose::Create(*parent, characterId);
    if (auto* animator = pose.Animator.Get()) {
        // Unscaled time keeps the cheer moving even when the game's time scale is zero.
        animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        animator->Play(UI::VictoryPose::kVictoryState, 0, 0.0f);
    }
    const std::string gunId = _gameProgress->selectedGunId.value_or("");
    if (!config)
        return;  // logged at entry
    // GetGun may throw for an id it does not know. Enter calls this method before it credits and
    // saves, so an escaping exception would cost the player the payout.
    try {
        const auto gun = config->GetGun(gunId);
        auto* weapon = pose.Weapon.Get();
        auto* images = engine::RenderSystem::Of(view->GetScene()).Images();
        if (gun && weapon != nullptr && images != nullptr && !gun->characterSprite.empty()) {
            const auto size = weapon->GetComponent<engine::ui::RectTransform>()->sizeDelta;
            weapon->sprite = images->GetSprite("art/" + gun->characterSprite + ".svg",
                                               static_cast<int>(size.x), static_cast<int>(size.y));
        }
    } catch (const std::out_of_range&) {
        // An unknown gun id in the save: the figure cheers empty-handed.
    }
}

// The button follows the latest message, so an offer can also be withdrawn while the screen is
// open.
void VictoryScreenBehaviour::AdAvailable(const AdAvailableMsg& m) {
    if (UI::VictoryView* view = _view.Get())
        if (auto* more = view->RewardedAdButton.Get())
            more->GetObject().SetActive(m.Available);
}

void VictoryScreenBehaviour::ShowRewardedAd() {
    if (_leaving)
        return;
    // Tested before _leaving is set, so that without a configuration the collect button still
    // works.
    if (!Constants::Config) {
        engine::Log::Error("VictoryScreenBehaviour: no configuration; no advert offered");
        return;
    }
    _leaving = true;  // one advert per screen; the screen ends when it closes
    // The close handler and the AdInfo parameter are in place before the advert behaviour is
    // added, so it finds both from its start.
    AddMessageHandler<RewardedAdClosedMsg>([this](const RewardedAdClosedMsg& m) { AdClosed(m); });
    SetParam<AdInfo>(std::make_shared<AdInfo>(Constants::Config->AdConfig.DoubleReward, "victory"));
    AddBehavior<RewardedAdScreenBehaviour>();
    Util::Analytics::VictoryScreenRVStart(_results->LastStage, kRewardedStartWave,
                                          _results->LastSelectedGunId,
                                          _results->LastWeaponPowerLevel, _results->LastMatchTime);
}

// Leaves the screen whether or not the advert earned its reward. Without a configuration the bonus
// is 0, but the success event is still sent.
void VictoryScreenBehaviour::AdClosed(const RewardedAdClosedMsg& m) {
    if (m.GiveReward) {
        const auto config = Constants::Config;
        const int bonus =
            config ? Model::Gameplay::AdvertBonusCoins(*config, _results->earnedCoins) : 0;
        _gameProgress->Coins.SetValue(
            Model::Gameplay::CurrencySum(_gameProgress->Coins.Value(), bonus));
        Util::Analytics::VictoryScreenRVSuccess(
            _results->LastStage, kRewardedSuccessWave, _results->LastSelectedGunId,
            _results->LastWeaponPowerLevel, _results->LastMatchTime);
    }
    PersistentData::Save(*_data);
    ChangeState(MainMachineState::UPGRADE);
}

void VictoryScreenBehaviour::OnPressCollect() {
    if (_leaving)
        return;
    _leaving = true;
    // No configuration: no interstitial.
    const int n =
        Constants::Config ? Constants::Config->AdConfig.NumberOfStagesBeforeInterstitial : 0;
    // The stage just played, not currentStage, which Enter has already raised.
    const int stage = _results->LastStage;
    // The test for zero avoids a division by zero; the remainder is only logged and decides
    // nothing.
    DebugLine("LastStage: " + std::to_string(stage) + " NumberOfStagesBeforeInterstitial: " +
              std::to_string(n) + " LastStage % N: " + std::to_string(n != 0 ? stage % n : stage));
    // The number is a threshold: with 3, stages 1 and 2 go straight on, while 3, 4 and 5 each ask
    // for an interstitial. 0 turns it off.
    if (n != 0 && stage >= n)
        ShowInterstitialAd();
    ChangeState(MainMachineState::UPGRADE);
}

// Nothing hangs on the close message: its handler is empty, and OnPressCollect changes the state
// by itself.
void VictoryScreenBehaviour::ShowInterstitialAd() {
    AddMessageHandler<InterstitialClosedMsg>([](const InterstitialClosedMsg&) {});
    AddBehavior<InterstitialAdScreenBehaviour>();
}

void VictoryScreenBehaviour::Exit() {
    if (UI::VictoryView* view = _view.Get()) {
        // PlayVictorySfx sets the music to 0, so leaving during the jingle or the fade needs the
        // full volume put back here. The view's scene is used for this, so it comes before the
        // unload.
        if (auto* sfx = Util::SfxManager::Instance(view->GetScene()))
            if (auto* music = sfx->MusicSource())
                music->SetVolume(1.0f);
        StateBehaviorExtensions::UnloadGameView(*this, view);
    }
    _view.Reset();
    _results.reset();
    _data.reset();
    _gameProgress = nullptr;
}

}  // namespace Ombrel::Controllers::MainMachine
