// spin_wheel_behaviour.cpp -- the spin wheel screen.
#include "screens/spin_wheel/spin_wheel_behaviour.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/localisation/localisation.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "model/config/game/constants.h"
#include "model/gameplay/wheel/last_spin_text.h"
#include "model/gameplay/wheel/spin_cooldown.h"
#include "model/main_machine/messages.h"
#include "screens/common/stored_settings.h"
#include "screens/common/wall_clock.h"
#include "screens/spin_wheel/booster_result.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

// A missing label is skipped, so a view without that text still works with the rest of the screen.
void SetText(engine::ui::Text* text, const std::string& value) {
    if (text)
        text->SetText(value);
}

// Switches the whole scene object of the component on or off; a null component is ignored.
void Show(engine::Component* c, bool shown) {
    if (c)
        c->GetObject().SetActive(shown);
}

}  // namespace

// Without a view, a save or a configuration the screen stays empty: _view is then unset, and the
// later handlers look the view up and return when it is not there.
void SpinWheelBehaviour::Enter() {
    auto creation = Has<ViewCreationData>() ? Get<ViewCreationData>() : nullptr;
    _data = Get<Model::SaveFile::PersistentData>();
    if (!creation || !_data || !Model::Constants::Config) {
        engine::Log::Error("SpinWheelBehaviour: no view data, save or configuration");
        return;
    }
    _view = StateBehaviorExtensions::LoadGameView<UI::BoosterView>(*this, *creation);
    UI::BoosterView* view = _view.Get();
    if (!view)
        return;
    Set<UI::BoosterView>(_view);
    _gameProgress = &_data->gameProgress;
    if (auto* close = view->CloseButton.Get())
        AddListener(close->onClick, [this] { ExitBoosters(); });
    if (auto* exit = view->ExitButton.Get())
        AddListener(exit->onClick, [this] { ExitBoosters(); });
    // The wheel is filled before the cool-down check, because CheckCooldown counts its wedges to
    // decide whether Spin may be pressed. Both need the _gameProgress, _data and _view set above.
    InitializeWheel();
    CheckCooldown();
    SetText(view->SpinButtonText.Get(),
            engine::Localisation::Shared().Translate("spin_wheel_spin"));
}

void SpinWheelBehaviour::InitializeWheel() {
    UI::SpinWheel* wheel = _view->Wheel.Get();
    if (!wheel)
        return;
    // Every wedge gets the same relative size, 1.0. With six boosters of which two are active,
    // four wedges are made and each takes a quarter of the wheel.
    std::vector<UI::Wedge> wedges;
    for (const auto& booster : Model::Constants::Config->Boosters)
        if (booster && !_gameProgress->IsBoosterActive(*booster))
            wedges.emplace_back(booster, 1.0f, booster->BoosterIcon);
    if (wedges.empty()) {
        // Only when every booster is timed and active: nothing to win until one ends.
        engine::Log::Warning("SpinWheelBehaviour: every booster is active; the wheel is empty");
        wheel->GetObject().SetActive(false);
        return;
    }
    wheel->MakePie(std::move(wedges));
}

// Decides between a ready Spin button and the timer. The clock is read once, so the stored date is
// parsed and compared against the same moment.
void SpinWheelBehaviour::CheckCooldown() {
    UI::BoosterView& view = *_view.Get();
    engine::Settings& settings = StoredSettings::Of(*this);
    const auto now = WallClock::Of(*this).Now();
    // Stays empty both when no spin was ever stored and when the stored text cannot be read.
    std::optional<Model::SaveFile::DateTime> last;
    if (settings.HasKey(LAST_BOOSTER)) {
        last = Model::Gameplay::ParseLastSpin(settings.GetString(LAST_BOOSTER), now);
        if (!last)
            engine::Log::Warning("SpinWheelBehaviour: the stored last spin \"" +
                                 settings.GetString(LAST_BOOSTER) +
                                 "\" reads as no date; the spin is free");
    }
    const auto cooldown = Model::Gameplay::SpinCooldown::Check(
        last, now, Model::Constants::Config->BoostersFrequencyInHours.Value());
    // The check can hand back a date to store in place of the old one; it is saved at once so that
    // the next visit starts from it.
    if (cooldown.restoreLastSpin) {
        settings.SetString(LAST_BOOSTER,
                           Model::Gameplay::FormatLastSpin(*cooldown.restoreLastSpin));
        settings.Save();
    }
    const bool wheelHasWedges = view.Wheel && view.Wheel->RemainingWedges() > 0;
    // Two conditions, three outcomes: ready with wedges gives the button; cooling down gives the
    // timer; ready with no wedges gives a disabled button and no timer, since there is no time
    // left to show.
    if (cooldown.available && wheelHasWedges) {
        if (auto* spin = view.SpinButton.Get())
            spin->SetInteractable(true);
        if (auto* timer = view.NextSpinTimer.Get())
            timer->SetActive(false);
        BindSpin(&SpinWheelBehaviour::StartSpinWheel);
        return;
    }
    if (auto* spin = view.SpinButton.Get())
        spin->SetInteractable(false);
    if (auto* timer = view.NextSpinTimer.Get())
        timer->SetActive(!cooldown.available);
    // Computed once: the text does not count down while the screen shows.
    SetText(view.NextSpinTimerText.Get(),
            Model::Gameplay::FormatRemaining(cooldown.remainingTicks));
}

// One button serves as Spin and as Stop. The old listener goes first, otherwise a press would run
// both handlers.
void SpinWheelBehaviour::BindSpin(void (SpinWheelBehaviour::*handler)()) {
    if (auto* spin = _view ? _view->SpinButton.Get() : nullptr) {
        RemoveListener(spin->onClick);
        AddListener(spin->onClick, [this, handler] { (this->*handler)(); });
    }
}

void SpinWheelBehaviour::StartSpinWheel() {
    UI::BoosterView* view = _view.Get();
    UI::SpinWheel* wheel = view ? view->Wheel.Get() : nullptr;
    if (!wheel)
        return;
    // EnableStop must be called back after this call has returned: the lines below clear the
    // button's listener, and would take the Stop binding with it.
    if (!wheel->StartSpinning([this] { EnableStop(); }))
        return;  // busy: the button keeps its binding
    // Both ways out are hidden until WheelStopped shows them again, so a turning wheel is not left
    // through them.
    Show(view->CloseButton.Get(), false);
    Show(view->ExitButton.Get(), false);
    if (auto* spin = view->SpinButton.Get()) {
        RemoveListener(spin->onClick);
        spin->SetInteractable(false);
    }
}

// Gives the button back as Stop, with a new listener, after StartSpinWheel had cleared and
// disabled it.
void SpinWheelBehaviour::EnableStop() {
    UI::BoosterView* view = _view.Get();
    if (!view)
        return;
    BindSpin(&SpinWheelBehaviour::StopSpinWheel);
    if (auto* spin = view->SpinButton.Get())
        spin->SetInteractable(true);
    SetText(view->SpinButtonText.Get(),
            engine::Localisation::Shared().Translate("spin_wheel_stop"));
}

void SpinWheelBehaviour::StopSpinWheel() {
    UI::BoosterView* view = _view.Get();
    UI::SpinWheel* wheel = view ? view->Wheel.Get() : nullptr;
    if (!wheel)
        return;
    // A refused stop leaves the button bound, so the player can press again. Once accepted, the
    // button has no listener until the won wedge has been removed.
    if (!wheel->StopSpinning(
            [this](const UI::Wedge& wedge, int index) { WheelStopped(wedge, index); }))
        return;
    if (auto* spin = view->SpinButton.Get()) {
        spin->SetInteractable(false);
        RemoveListener(spin->onClick);
    }
}

void SpinWheelBehaviour::WheelStopped(const UI::Wedge& wedge, int index) {
    UI::BoosterView* view = _view.Get();
    if (!view)
        return;
    Show(view->CloseButton.Get(), true);
    Show(view->ExitButton.Get(), true);
    // Kept for SpinWheelAgain, which runs later from a message and has no wedge of its own to go
    // by.
    _landingWedgeIndex = index;
    engine::Settings& settings = StoredSettings::Of(*this);
    // The cool-down counts from the landing, not from the press on Spin, and a spin again moves it
    // forward too. It is saved before the reward screen opens.
    settings.SetString(LAST_BOOSTER, Model::Gameplay::FormatLastSpin(WallClock::Of(*this).Now()));
    settings.Save();
    // The id lets SpinWheelAgain remove this handler, so the next landing can add its own without
    // two answering one message.
    _againHandler = AddMessageHandler<SpinWheelAgainMsg>(
        [this](const SpinWheelAgainMsg& m) { SpinWheelAgain(m); });
    auto result = std::make_shared<BoosterResult>();
    result->Reward = wedge.Booster;
    // The won wedge is still on the wheel here; it comes off only in SpinWheelAgain.
    result->RemainingRewards = view->Wheel ? view->Wheel->RemainingWedges() : 1;
    SetParam<BoosterResult>(result);
    // Comes last, so the result is already set as a parameter when the reward state is asked for.
    ChangeState(MainMachineState::BOOSTERS_REWARD);
}

void SpinWheelBehaviour::SpinWheelAgain(const SpinWheelAgainMsg&) {
    RemoveMessageHandler<SpinWheelAgainMsg>(_againHandler);
    UI::BoosterView* view = _view.Get();
    UI::SpinWheel* wheel = view ? view->Wheel.Get() : nullptr;
    if (!wheel)
        return;
    SetText(view->SpinButtonText.Get(),
            engine::Localisation::Shared().Translate("spin_wheel_spin"));
    // Centring comes before removal, while the index still names the won wedge.
    wheel->CenterWedge(_landingWedgeIndex);
    wheel->RemoveWedge(_landingWedgeIndex, [this] { RemoveWedgeAnimationFinished(); });
}

void SpinWheelBehaviour::RemoveWedgeAnimationFinished() {
    // A spin again is not held to the cool-down.
    if (auto* spin = _view ? _view->SpinButton.Get() : nullptr)
        spin->SetInteractable(true);
    // Closes the loop: the button is Spin again, as CheckCooldown first left it.
    BindSpin(&SpinWheelBehaviour::StartSpinWheel);
}

void SpinWheelBehaviour::ExitBoosters() {
    ChangeState(MainMachineState::UPGRADE);
}

// The view is unloaded while the handle can still give its pointer. _gameProgress points into the
// save held by _data, so the two are dropped together.
void SpinWheelBehaviour::Exit() {
    if (UI::BoosterView* view = _view.Get())
        StateBehaviorExtensions::UnloadGameView(*this, view);
    _view.Reset();
    _data.reset();
    _gameProgress = nullptr;
}

}  // namespace Ombrel::Controllers::MainMachine
