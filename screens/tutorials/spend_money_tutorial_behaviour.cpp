/*
 * Leads the player from the victory screen to the upgrades. Enter claims the tutorial slot and
 * freezes the victory view, then a routine waits, asks for the notification permission, shows the
 * tip and unfreezes the view with the cut-out over the collect button. Exit removes the tip and
 * frees the slot.
 */
#include "screens/tutorials/spend_money_tutorial_behaviour.h"

#include "framework/util/debug_log.h"
#include "screens/tutorials/tutorial_names.h"
#include "screens/victory/victory_view.h"
#include "services/core/cv_main.h"
#include "services/notifications/local_notification_component.h"

namespace Ombrel::Controllers::MainMachine {

namespace {
UI::VictoryView* VictoryOf(TutorialBehaviour& b) {
    if (!b.Has<UI::VictoryView>())
        return nullptr;
    auto view = b.Get<UI::VictoryView>();
    return view ? view.Get() : nullptr;
}
}  // namespace

void SpendMoneyTutorialBehaviour::Enter() {
    if (!StartTutorial(TutAnalyticTypes::UPGRADE_SCREEN))
        return;
    if (UI::VictoryView* victory = VictoryOf(*this)) {
        if (auto* more = victory->RewardedAdButton.Get())
            more->GetObject().SetActive(false);
        // Keeps the screen from being pressed during the wait; ShowAfterWait turns it back on once
        // the tip is up.
        victory->Interactable(false);
    }
    const Model::GameConfig* config = Config();
    StartRoutine(
        ShowAfterWait(config ? config->TutorialsConfig.WaitBeforeShowingSpendMoney : 0.0f));
}

engine::Routine SpendMoneyTutorialBehaviour::ShowAfterWait(float seconds) {
    // Real time, so a stopped or slowed game clock does not stretch the wait.
    co_await engine::WaitForSecondsRealtime(seconds);
    // The first won stage, before the tip: the moment to ask about reminders.
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        if (auto* reminders = services->LocalNotification())
            reminders->AskPermission();
    UI::TutorialLayout layout;
    layout.designerText = "Spend your coins on upgrades: tap to collect and visit the workshop.";
    layout.panelPosition = {0.0f, 300.0f};
    const Model::GameConfig* config = Config();
    _view = ShowView(layout, config ? config->TutorialsConfig.UpgradeScreenPopup1 : std::string());
    if (auto* progress = Progress()) {
        // Saved as soon as the tip is requested, without waiting for the player to press collect.
        progress->tutorialProgress.SpendMoney = true;
        SaveProgress();
    }
    TutorialStep(TutorialSteps::POPUP_1);
    if (UI::VictoryView* victory = VictoryOf(*this)) {
        victory->Interactable(true);
        // The layout has no next button and keeps the default blocking backdrop, so the cut-out
        // over this button is the way on.
        if (auto* view = _view.Get())
            if (auto* collect = victory->InterstitialAdButton.Get())
                view->Focus(collect->GetObject().GetComponent<engine::ui::RectTransform>());
    }
}

void SpendMoneyTutorialBehaviour::Exit() {
    Util::DebugLog::Write("exit spend money");
    LeaveView(_view);
    EndTutorial();
}

}  // namespace Ombrel::Controllers::MainMachine
