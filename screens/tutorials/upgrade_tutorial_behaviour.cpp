/*
 * Guides the player through a first weapon upgrade and on to the next stage, or through a first
 * wall upgrade. Enter picks the guide from the saved flags and the coins, freezes the screen for a
 * short lead-in and then opens it. Each guide points the overlay at a button and subscribes to the
 * event that button leads to, which moves the lesson on or ends it. One token and _subscribedTo
 * hold the current subscription, so there is one at a time. Exit undoes whatever stage was
 * reached.
 */
#include "screens/tutorials/upgrade_tutorial_behaviour.h"

#include "framework/util/routine_util.h"
#include "model/gameplay/upgrades/upgrade_purchases.h"
#include "screens/tutorials/tutorial_names.h"
#include "screens/upgrade/upgrade_events.h"
#include "screens/upgrade/upgrade_view.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

UI::UpgradeView* UpgradeViewOf(TutorialBehaviour& b) {
    if (!b.Has<UI::UpgradeView>())
        return nullptr;
    auto view = b.Get<UI::UpgradeView>();
    return view ? view.Get() : nullptr;
}

// Null for a missing button, which Focus takes as no target: the arrow hides and no cut-out is
// made.
engine::ui::RectTransform* RectOf(const engine::Handle<engine::ui::Button>& button) {
    engine::ui::Button* b = button.Get();
    return b ? b->GetObject().GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

// The weapon comes first: until its flag is set the wall is not considered, even if the coins
// would pay for it. Having exactly the cost is enough: with a cost of 100, 100 coins give a guide
// and 99 give None.
UpgradeTutorialBehaviour::Guide UpgradeTutorialBehaviour::WhatToGuide(
    const Model::GameConfig& config, Model::SaveFile::GameProgress& progress) {
    const auto& flags = progress.tutorialProgress;
    const int coins = progress.Coins.Value();
    if (!flags.UpgradeWeapon) {
        if (!progress.selectedGunId)
            return Guide::None;
        Model::Gameplay::Asset<Model::Gameplay::Gun> gun = config.GetGun(*progress.selectedGunId);
        if (gun && coins >= Model::Gameplay::WeaponUpgradeCost(
                                *gun, progress.GetWeaponProgress(*progress.selectedGunId)))
            return Guide::Weapon;
        return Guide::None;
    }
    if (!flags.UpgradeWall && config.Wall &&
        coins >= Model::Gameplay::WallUpgradeCost(*config.Wall, progress))
        return Guide::Wall;
    return Guide::None;
}

void UpgradeTutorialBehaviour::Enter() {
    const Model::GameConfig* config = Config();
    Model::SaveFile::GameProgress* progress = Progress();
    if (!config || !progress)
        return;
    switch (WhatToGuide(*config, *progress)) {
        case Guide::Weapon:
            // The weapon part starts its tutorial once the player is shown the button.
            if (TutorialIsPlaying(*this))
                return;
            SetInteractable(false);
            StartRoutine(
                Util::RoutineUtil::CallAfterSeconds(kLeadInSeconds, [this] { GuideWeapon(); }));
            break;
        case Guide::Wall:
            // Unlike the weapon guide, this one claims the slot before the lead-in, so GuideWall
            // need not check again.
            if (!StartTutorial(TutAnalyticTypes::WALL_UPGRADE))
                return;
            SetInteractable(false);
            StartRoutine(
                Util::RoutineUtil::CallAfterSeconds(kLeadInSeconds, [this] { GuideWall(); }));
            break;
        case Guide::None:
            break;
    }
}

void UpgradeTutorialBehaviour::SetInteractable(bool on) {
    if (UI::UpgradeView* view = UpgradeViewOf(*this))
        view->Interactable(on);
}

// _subscribedTo tells which event the token belongs to: 0 none, 1 weapon upgraded, 2 next stage
// played, 3 wall upgraded. A new subscription needs its own number here, or the token is removed
// from the wrong event.
void UpgradeTutorialBehaviour::Unsubscribe() {
    if (_subscribedTo == 0 || !Has<UpgradeEvents>())
        return;
    auto events = Get<UpgradeEvents>();
    if (!events)
        return;
    if (_subscribedTo == 1)
        events->OnWeaponUpgraded.Remove(_subscription);
    else if (_subscribedTo == 2)
        events->OnPlayNextStage.Remove(_subscription);
    else
        events->OnWallUpgraded.Remove(_subscription);
    _subscribedTo = 0;
}

void UpgradeTutorialBehaviour::GuideWeapon() {
    // Another tutorial may have started during the lead-in; the screen Enter froze must then be
    // released.
    if (!StartTutorial(TutAnalyticTypes::UPGRADE_SCREEN2)) {
        SetInteractable(true);
        return;
    }
    SetInteractable(true);
    UI::TutorialLayout layout;
    // With no next button either, ShowView turns the overlay's raycaster off, so the whole screen
    // stays usable under the dimming.
    layout.blocking = false;
    layout.designerText = "Upgrade your weapon: more power for every bullet.";
    layout.panelPosition = {0.0f, 600.0f};
    const Model::GameConfig* config = Config();
    _view = ShowView(layout, config ? config->TutorialsConfig.UpgradeScreenPopup2 : std::string());
    if (UI::UpgradeView* upgrade = UpgradeViewOf(*this))
        if (auto* view = _view.Get())
            view->Focus(RectOf(upgrade->BuyWeaponUpgradeButton));
    if (Has<UpgradeEvents>())
        if (auto events = Get<UpgradeEvents>()) {
            _subscription = events->OnWeaponUpgraded.Add([this] { GuidePlayAgain(); });
            _subscribedTo = 1;
        }
    if (auto* progress = Progress()) {
        // Recorded when the guide is shown, not when the upgrade is bought: a player who leaves
        // without buying is not guided again.
        progress->tutorialProgress.UpgradeWeapon = true;
        SaveProgress();
    }
    TutorialStep(TutorialSteps::POPUP_2);
}

void UpgradeTutorialBehaviour::GuidePlayAgain() {
    // Must come before the new subscription below, which overwrites the token needed to remove
    // this one.
    Unsubscribe();
    // The lesson goes on, so the first tip plays its outro; LeaveView would destroy it at once, as
    // _closing is not set.
    HideView(_view);
    UI::TutorialLayout layout;
    layout.blocking = false;
    layout.designerText = "Now play the next stage!";
    layout.panelPosition = {0.0f, 300.0f};
    const Model::GameConfig* config = Config();
    _view = ShowView(layout, config ? config->TutorialsConfig.UpgradeScreenPopup3 : std::string());
    if (UI::UpgradeView* upgrade = UpgradeViewOf(*this))
        if (auto* view = _view.Get())
            view->Focus(RectOf(upgrade->PlayButton));
    if (Has<UpgradeEvents>())
        if (auto events = Get<UpgradeEvents>()) {
            _subscription = events->OnPlayNextStage.Add([this] {
                Unsubscribe();
                // Ends the tutorial but leaves the overlay in place; Exit takes it down with the
                // screen.
                EndTutorial();
            });
            _subscribedTo = 2;
        }
    TutorialStep(TutorialSteps::POPUP_3);
}

void UpgradeTutorialBehaviour::GuideWall() {
    SetInteractable(true);
    UI::TutorialLayout layout;
    layout.blocking = false;
    layout.designerText = "Upgrade your wall so it takes more hits.";
    layout.panelPosition = {0.0f, 600.0f};
    const Model::GameConfig* config = Config();
    _view = ShowView(layout, config ? config->TutorialsConfig.HEALTH_UPGRADE : std::string());
    if (UI::UpgradeView* upgrade = UpgradeViewOf(*this))
        if (auto* view = _view.Get())
            view->Focus(RectOf(upgrade->BuyWallUpgradeButton));
    // Set in memory here and written by the SaveProgress below.
    if (auto* progress = Progress())
        progress->tutorialProgress.UpgradeWall = true;
    if (Has<UpgradeEvents>())
        if (auto events = Get<UpgradeEvents>()) {
            _subscription = events->OnWallUpgraded.Add([this] {
                Unsubscribe();
                // The wall guide has no second tip, so the purchase both closes the overlay and
                // ends the tutorial.
                HideView(_view);
                EndTutorial();
            });
            _subscribedTo = 3;
        }
    SaveProgress();
    TutorialStep(TutorialSteps::POPUP_1);
}

void UpgradeTutorialBehaviour::Exit() {
    // The callbacks capture this, so none may stay subscribed after the behaviour is gone.
    Unsubscribe();
    EndTutorial();
    // Covers leaving during the lead-in, when the guide that would have released the screen has
    // not run.
    SetInteractable(true);
    LeaveView(_view);
}

}  // namespace Ombrel::Controllers::MainMachine
