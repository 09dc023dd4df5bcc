// failed_behaviour.cpp -- the failure screen's offers and its payout.
#include "screens/victory/failed_behaviour.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "model/config/game/constants.h"
#include "model/gameplay/rewards/advert_payout.h"
#include "model/main_machine/messages.h"
#include "monetisation/ads/ad_info.h"
#include "monetisation/ads/rewarded_ad_screen_behaviour.h"
#include "screens/common/failed_game_param.h"
#include "screens/leaderboards/leaderboard_handler.h"
#include "services/core/cv_main.h"
#include "services/events/analytics.h"

namespace Ombrel::Controllers::MainMachine {

using Model::SaveFile::GameMode;
using Model::SaveFile::PersistentData;

namespace {

// Does nothing when there is no CvMain instance, so callers need not check for one.
void DebugLine(const std::string& text) {
    if (auto* root = Corvane::Runtime::CvMain::Inst())
        root->Log().Debug("{0}", text);
}

const char* ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Regular:
            return "Regular";
        case GameMode::Endless:
            return "Endless";
        case GameMode::Challenge:
            return "Challenge";
        case GameMode::Emergency:
            return "Emergency";
    }
    // The switch has no default, so a value outside the listed modes ends here and reads as
    // "Regular".
    return "Regular";
}

// Switches the whole scene object and ignores an empty handle, so callers can pass view fields
// unchecked.
void SetShown(const engine::Handle<engine::ui::Text>& text, bool shown) {
    if (auto* t = text.Get())
        t->GetObject().SetActive(shown);
}

void SetShown(const engine::Handle<engine::ui::Button>& button, bool shown) {
    if (auto* b = button.Get())
        b->GetObject().SetActive(shown);
}

}  // namespace

// Takes what the later clicks and messages need, wires the buttons, asks whether an advert is
// available and finally picks the title. The state has to be entered with StageResults and
// PersistentData in place, since both are dereferenced here and when collecting.
void FailedBehaviour::Enter() {
    _leaving = false;
    // Without the parameter the loss counts as an ordinary one, which leaves the revive possible.
    _killedByBoss =
        HasParam<FailedGameParam>() && GetParam<FailedGameParam>()->KilledByBossOrLastWave;
    _results = GetParam<Model::Gameplay::StageResults>();
    _config = Model::Constants::Config;
    if (!_config)
        engine::Log::Error("FailedBehaviour: no configuration; only the plain collect is offered");

    _view = StateBehaviorExtensions::LoadGameView<UI::FailView>(*this, *Get<ViewCreationData>());
    // With no play view the handle stays empty, Controller() gives null, and the revive count,
    // stage and wave are read as 0.
    _playView = Has<UI::PlayView>() ? Get<UI::PlayView>() : engine::Handle<UI::PlayView>();
    _data = Get<PersistentData>();
    UI::FailView* view = _view.Get();
    if (view != nullptr) {
        if (auto* b = view->ReviveButton.Get())
            AddListener(b->onClick, [this] { RetryWave(); });
        // The guard sits in the click and not in Collect, because AdClosedDoubleReward calls
        // Collect while _leaving is already true.
        if (auto* b = view->CollectButton.Get())
            AddListener(b->onClick, [this] {
                if (!ShowingAdvert())
                    Collect();
            });
        if (auto* b = view->DoubleCollectButton.Get())
            AddListener(b->onClick, [this] { DoubleCollect(); });
        if (auto* earnings = view->Earnings.Get()) {
            std::string text = std::to_string(_results->earnedCoins);
            text.insert(text.begin(), ' ');  // a blank, then the coins
            earnings->SetText(std::move(text));
        }
        // Both advert offers start hidden and are shown only by AdAvailable, so without an answer
        // just the plain collect remains.
        SetShown(view->ReviveButton, false);
        SetShown(view->DoubleCollectButton, false);
        if (auto* label = view->DoubleCollectText.Get(); label && _config)
            label->SetParameter("MULTIPLIER",
                                std::to_string(Model::Gameplay::WatchedAdvertFactor(*_config)));
    }
    // The handler is registered before the question is sent, so that an answer given during the
    // send is not missed.
    AddMessageHandler<AdAvailableMsg>([this](const AdAvailableMsg& m) { AdAvailable(m); });
    SendMessage(CheckAdAvailavilityMsg{});

    const auto& progress = _data->gameProgress;
    DebugLine(ModeName(progress.currentGameMode));
    if (view != nullptr && progress.currentGameMode == GameMode::Challenge) {
        SetShown(view->Title, false);
        // The last streak is a new best when it equals the stored maximum: last 7 and maximum 7
        // pick the new streak title, last 7 and maximum 9 the failed one. Both titles were built
        // inactive, so only the chosen one is switched on.
        const bool newStreak = progress.maxChallengeStage == progress.lastChallengeStage;
        const auto& shown = newStreak ? view->TitleChallengeNewStreak : view->TitleChallengeFailed;
        SetShown(shown, true);
        if (auto* text = shown.Get())
            text->SetParameter("STREAK_COUNT", std::to_string(progress.lastChallengeStage));
    }
}

// Resolved afresh on each call through two handles, either of which may be empty, so callers must
// handle null.
Gameplay::GameController* FailedBehaviour::Controller() const {
    UI::PlayView* play = _playView.Get();
    return play != nullptr ? play->GameController.Get() : nullptr;
}

// _leaving is set when an advert is requested and also when collecting starts, so this is true in
// both cases and blocks a second click on collect.
bool FailedBehaviour::ShowingAdvert() {
    return _leaving;
}

void FailedBehaviour::AdAvailable(const AdAvailableMsg& m) {
    UI::FailView* view = _view.Get();
    if (view == nullptr)
        return;
    const Gameplay::GameController* controller = Controller();
    if (!_config)
        return;  // the advert terms are part of the configuration
    // The revive is offered only below the configured limit: with a limit of 1, 0 revives used
    // allows it and 1 does not. When the condition fails the button is left as it was, hidden
    // since Enter. The doubled collect has no such limit.
    const int revives = controller != nullptr ? controller->Match().revives : 0;
    if (!_killedByBoss && revives < _config->InGameSettings.MaxRevivesInGame)
        SetShown(view->ReviveButton, m.Available);
    SetShown(view->DoubleCollectButton, m.Available);
}

// Starts the advert that pays for a revive; the revive itself waits for AdClosed.
void FailedBehaviour::RetryWave() {
    if (_leaving || !_config)
        return;
    // Set before anything else starts. RetryWave and DoubleCollect listen for the same closing
    // message with different handlers, and this flag lets only one of them register per visit;
    // with both registered, one closed advert would run both outcomes.
    _leaving = true;
    AddMessageHandler<RewardedAdClosedMsg>([this](const RewardedAdClosedMsg& m) { AdClosed(m); });
    // The advert's parameter is set before the behaviour that shows the advert is added, so it is
    // there when that behaviour starts.
    SetParam<AdInfo>(std::make_shared<AdInfo>(_config->AdConfig.MatchEndRevive, ""));
    AddBehavior<RewardedAdScreenBehaviour>();
    const Gameplay::GameController* controller = Controller();
    const std::string gun = _data->gameProgress.selectedGunId.value_or("");
    Util::Analytics::MatchReviveRVStart(
        controller ? controller->Match().stage : 0, controller ? controller->Match().wave : 0, gun,
        _data->gameProgress.GetWeaponProgress(gun).powerLevel, 0.0f);
}

void FailedBehaviour::AdClosed(const RewardedAdClosedMsg& m) {
    DebugLine(std::string("####AdClosed#### + ") + (m.GiveReward ? "True" : "False"));
    if (!m.GiveReward) {
        // Nothing credited, nothing saved.
        ChangeState(MainMachineState::UPGRADE);
        return;
    }
    // The match is revived before the state changes to PLAYING, so play resumes on a match that is
    // already live.
    Gameplay::GameController* controller = Controller();
    if (controller != nullptr)
        controller->Revive();
    const std::string gun = _data->gameProgress.selectedGunId.value_or("");
    Util::Analytics::MatchReviveRVSuccess(
        controller ? controller->Match().stage : 0, controller ? controller->Match().wave : 0, gun,
        _data->gameProgress.GetWeaponProgress(gun).powerLevel, 0.0f);
    // The state change comes last because Exit resets _data and _playView, which the lines above
    // read.
    ChangeState(MainMachineState::PLAYING);
}

// Mirrors RetryWave, but the closing message leads to AdClosedDoubleReward, which ends in a
// collect whether or not the reward was earned.
void FailedBehaviour::DoubleCollect() {
    if (_leaving || !_config)
        return;
    _leaving = true;
    const Gameplay::GameController* controller = Controller();
    const std::string gun = _data->gameProgress.selectedGunId.value_or("");
    Util::Analytics::MatchLoseRVStart(controller ? controller->Match().stage : 0,
                                      controller ? controller->Match().wave : 0, gun,
                                      _data->gameProgress.GetWeaponProgress(gun).powerLevel, 0.0f);
    AddMessageHandler<RewardedAdClosedMsg>(
        [this](const RewardedAdClosedMsg& m) { AdClosedDoubleReward(m); });
    SetParam<AdInfo>(std::make_shared<AdInfo>(_config->AdConfig.DoubleReward, "failed_screen"));
    AddBehavior<RewardedAdScreenBehaviour>();
}

// Credits only the advert's bonus and leaves the stage's own coins to Collect. With 100 coins
// earned, a finished advert adds the bonus first and Collect then adds the 100; an unfinished one
// adds just the 100.
void FailedBehaviour::AdClosedDoubleReward(const RewardedAdClosedMsg& m) {
    auto& progress = _data->gameProgress;
    if (m.GiveReward && _config) {
        progress.Coins.SetValue(Model::Gameplay::AddCoins(
            progress.Coins.Value(),
            Model::Gameplay::AdvertBonusCoins(*_config, _results->earnedCoins)));
        const Gameplay::GameController* controller = Controller();
        const std::string gun = progress.selectedGunId.value_or("");
        Util::Analytics::MatchLoseRVSuccess(controller ? controller->Match().stage : 0,
                                            controller ? controller->Match().wave : 0, gun,
                                            progress.GetWeaponProgress(gun).powerLevel, 0.0f);
    }
    PersistentData::Save(*_data);
    Collect();
}

// Pays the stage's coins and leaves. It has no guard against a second run, so its callers must see
// that it happens once per visit.
void FailedBehaviour::Collect() {
    _leaving = true;
    auto& progress = _data->gameProgress;
    progress.Coins.SetValue(
        Model::Gameplay::AddCoins(progress.Coins.Value(), _results->earnedCoins));
    // The boards are optional. They receive the stage's earned coins without any advert bonus,
    // along with the enemies destroyed and whether this was a challenge.
    if (Has<Model::Leaderboard::LeaderboardHandler>())
        if (auto boards = Get<Model::Leaderboard::LeaderboardHandler>())
            boards->AddStageTotals(
                Model::Leaderboard::TotalsOfLoss(_results->earnedCoins, _results->enemiesDestroyed,
                                                 progress.currentGameMode == GameMode::Challenge));
    // Saved after the coins and the board totals are updated and before leaving, as Exit lets go
    // of _data.
    PersistentData::Save(*_data);
    ChangeState(MainMachineState::UPGRADE);
}

// Unloads the view first, then drops every handle and shared pointer, so this state keeps no
// match, save or configuration alive between visits. Enter fetches them all again.
void FailedBehaviour::Exit() {
    if (UI::FailView* view = _view.Get())
        StateBehaviorExtensions::UnloadGameView(*this, view);
    _view.Reset();
    _playView.Reset();
    _results.reset();
    _data.reset();
    _config.reset();
}

}  // namespace Ombrel::Controllers::MainMachine
