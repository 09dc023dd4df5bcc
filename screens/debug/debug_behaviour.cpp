// debug_behaviour.cpp -- the overlay's panel, its buttons and the cheats.
#include "screens/debug/debug_behaviour.h"

#include <charconv>
#include <limits>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "model/config/game/constants.h"
#include "model/gameplay/progress/launch_overrides.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/gameplay/rules.h"
#include "model/progress/persistent_data.h"
#include "screens/common/scene_of.h"
#include "screens/debug/debug_strip.h"

namespace Ombrel::Controllers::MainMachine {

using Model::SaveFile::GameProgress;
using Model::SaveFile::PersistentData;

// Builds the panel, then connects messages, swipes and buttons. If it stops at the check below,
// `_view` stays empty, and AddDebugButton and SetTimeScale then do nothing.
void DebugBehaviour::Enter() {
    engine::Scene* scene = SceneOf(*stm);
    auto creation = Has<ViewCreationData>() ? Get<ViewCreationData>() : nullptr;
    if (scene == nullptr || creation == nullptr) {
        engine::Log::Error("DebugBehaviour: no scene or view creation data to show in");
        return;
    }
    // The view is built on an object created here, not loaded as a game view, so Exit has to
    // destroy that object itself.
    engine::SceneObject& root = scene->CreateObject("DebugView");
    auto& view = root.AddComponent<UI::DebugView>();
    UI::BuildDebugView(root);
    StateBehaviorExtensions::SetUpView(view, *creation);
    _view = view;
    auto& swipe = root.AddComponent<Corvane::DebugModule::DebugEdgeSwipe>();
    _swipe = swipe;
    // The save is optional. Without it the currency and weapon cheats do nothing, while ResetGame
    // can still make a new one.
    if (Has<PersistentData>())
        _persistentData = Get<PersistentData>();

    if (auto* panel = view.DebugPanel.Get())
        panel->SetActive(false);
    // Handled only once `_view` is set, since AddDebugButton drops a request that arrives while
    // there is no view.
    AddMessageHandler<AddDebugButtonMsg>(
        [this](const AddDebugButtonMsg& m) { AddDebugButton(m.Name, m.Action); });
    AddMessageHandler<RemoveDebugButtonMsg>(
        [this](const RemoveDebugButtonMsg& m) { RemoveDebugButton(m.Name); });
    // Also arms the opening swipe: HideDebugPanel is where `_showSwipe` gets subscribed, so
    // without this call the panel could not be swiped open.
    HideDebugPanel();
    if (auto* set = view.setTimeScaleButton.Get())
        _setTimeScale = set->onClick.Connect([this] { SetTimeScale(); });
    if (auto* close = view.closeButton.Get())
        _close = close->onClick.Connect([this] { HideDebugPanel(); });

    // SetCurrency assigns the balance and does not add to it, so the largest int cannot overflow
    // here.
    constexpr int kMany = std::numeric_limits<int>::max();
    AddDebugButton("Get Money", [this] { SetCurrency(&GameProgress::Coins, kMany); });
    AddDebugButton("Zero Money", [this] { SetCurrency(&GameProgress::Coins, 0); });
    AddDebugButton("Get Orbs", [this] { SetCurrency(&GameProgress::Orbs, kMany); });
    AddDebugButton("Zero Orbs", [this] { SetCurrency(&GameProgress::Orbs, 0); });
    AddDebugButton("Unlock Weapons", [this] { UnlockWeapons(); });
    AddDebugButton("ResetGame", [this] { ResetGame(); });
    // The toggle returns false when there is no match to show the strip in, and that is only
    // logged.
    AddDebugButton("Debug Strip", [this] {
        if (UI::DebugView* v = _view.Get(); v && !UI::ToggleDebugStrip(v->GetScene()))
            engine::Log::Info("DebugBehaviour: the debug strip needs a running match");
    });
}

// Subscriptions and buttons go first, because their callbacks hold `this`; the view's object is
// destroyed after nothing can call back from it.
void DebugBehaviour::Exit() {
    _showSwipe.Reset();
    _hideSwipe.Reset();
    _setTimeScale.Reset();
    _close.Reset();
    _debugButtons.clear();
    if (auto* view = _view.Get())
        engine::Destroy(&view->GetObject());
    _view.Reset();
    _swipe.Reset();
    _persistentData.reset();
}

void DebugBehaviour::AddDebugButton(const std::string& name, std::function<void()> action) {
    UI::DebugView* view = _view.Get();
    if (view == nullptr)
        return;
    if (_debugButtons.count(name) > 0)
        RemoveDebugButton(name);  // names are unique: the newer action wins
    engine::ui::Button& button = view->AddButton(name);
    ButtonInfo info;
    info.Action = std::move(action);
    info.Button = button;
    // `name` is captured by copy, as the caller's string may be gone by the time of a click. The
    // action is looked up at each click, so an entry already removed simply does nothing.
    info.click = button.onClick.Connect([this, name] {
        const auto it = _debugButtons.find(name);
        if (it != _debugButtons.end() && it->second.Action) {
            std::function<void()> run = it->second.Action;  // the action may remove its button
            run();
        }
    });
    // emplace would leave an existing entry untouched; the removal above guarantees the name is
    // free.
    _debugButtons.emplace(name, std::move(info));
}

void DebugBehaviour::RemoveDebugButton(const std::string& name) {
    const auto it = _debugButtons.find(name);
    if (it == _debugButtons.end())
        return;
    // The object is destroyed before the erase because its handle lives in the entry. Erasing also
    // drops the click subscription. An unknown name is ignored.
    if (auto* button = it->second.Button.Get())
        engine::Destroy(&button->GetObject());
    _debugButtons.erase(it);
}

bool DebugBehaviour::Press(const std::string& name) {
    const auto it = _debugButtons.find(name);
    if (it == _debugButtons.end())
        return false;
    // Goes through onClick, so it runs the same lookup as a real click, whether or not the panel
    // is shown. The action may erase its own entry, so `it` must not be used after Invoke.
    if (auto* button = it->second.Button.Get())
        button->onClick.Invoke();
    // True means the name is registered, even if its button object has already gone.
    return true;
}

void DebugBehaviour::ShowDebugPanel() {
    if (auto* view = _view.Get())
        if (auto* panel = view->DebugPanel.Get())
            panel->SetActive(true);
    _panelShown = true;
    // One swipe is armed at a time: showing drops the opening swipe and arms the closing one, and
    // HideDebugPanel does the reverse. The callback's name tells where the finger comes from, so
    // "FromRight" here is the swipe to the right from the left edge.
    _showSwipe.Reset();
    if (auto* swipe = _swipe.Get())
        _hideSwipe = swipe->OnSwipeFromRightCallback.Subscribe([this] { HideDebugPanel(); });
}

// May be called while already hidden, as Enter does: the subscription is then just replaced.
void DebugBehaviour::HideDebugPanel() {
    if (auto* view = _view.Get())
        if (auto* panel = view->DebugPanel.Get())
            panel->SetActive(false);
    _panelShown = false;
    _hideSwipe.Reset();
    if (auto* swipe = _swipe.Get())
        _showSwipe = swipe->OnSwipeFromLeftCallback.Subscribe([this] { ShowDebugPanel(); });
}

// The member pointer picks the balance, so one function serves both: &GameProgress::Orbs with 0
// empties the orbs. The change is saved at once.
void DebugBehaviour::SetCurrency(Util::Observable<int> Model::SaveFile::GameProgress::*currency,
                                 int value) {
    if (!_persistentData)
        return;
    (_persistentData->gameProgress.*currency).SetValue(value);
    PersistentData::Save(*_persistentData);
}

void DebugBehaviour::UnlockWeapons() {
    const auto config = Model::Constants::Config;
    if (!_persistentData || !config)
        return;
    // A local set of overrides with only the weapon flag raised. The save is written only if
    // applying it returns true.
    Model::Gameplay::LaunchOverrides all;
    all.unlockWeapons = true;
    if (Model::Gameplay::ApplyWeaponUnlocks(_persistentData->gameProgress, *config, all))
        PersistentData::Save(*_persistentData);
}

void DebugBehaviour::ResetGame() {
    const auto config = Model::Constants::Config;
    if (!config) {
        engine::Log::Error("DebugBehaviour: no configuration to start a new save from");
        return;
    }
    // A new save instead of clearing the old one field by field; only the local-mode flag is
    // carried over.
    auto fresh = std::make_shared<PersistentData>();
    if (_persistentData)
        fresh->SetLocalModeOnly(_persistentData->IsLocalModeOnly());
    auto& progress = fresh->gameProgress;
    progress.currentStage = 0;
    progress.Coins.SetValue(config->StartingCoins);
    progress.Orbs.SetValue(config->StartingOrbs);
    // Given after the stage and balances are set; in the other order those assignments would
    // overwrite any balance the rewards had changed.
    if (config->Rewards)
        config->Rewards->GiveAllRewards(progress, *config);
    // The rules are handed the modifiers separately from the save, so they need the new save's
    // values too.
    Gameplay::Rules::SetModifiers(progress.boosterModifiers);
    PersistentData::Save(*fresh);
    _persistentData = fresh;
    // The member and the machine's entry must change together, or this overlay's cheats and the
    // other behaviours would work on different saves.
    SetDontErase<PersistentData>(fresh);
    HideDebugPanel();
    // Left to the end, when the new save is already written and shared for the title state to
    // find.
    ChangeState(MainMachineState::TITLE);
}

void DebugBehaviour::SetTimeScale() {
    UI::DebugView* view = _view.Get();
    auto* field = view ? view->timeScaleInputField.Get() : nullptr;
    if (!field)
        return;
    const std::string& text = field->GetText();
    float scale = 0.0f;
    // The whole text must be one number: "2x" stops at the x and is refused, as are an empty field
    // and a leading space. The negated comparison also refuses "nan", which from_chars accepts.
    // The range is 0 to 100, both included.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || !(scale >= 0.0f) ||
        scale > 100.0f)
        return;
    // Zero stops scaled time, yet the edge swipes still work, because DebugEdgeSwipe measures with
    // unscaled time.
    view->GetScene().GetTime().SetTimeScale(scale);
    if (auto* info = view->infoLabel.Get())
        info->SetText(engine::Format("Time scale set to {0}", scale));
}

}  // namespace Ombrel::Controllers::MainMachine
