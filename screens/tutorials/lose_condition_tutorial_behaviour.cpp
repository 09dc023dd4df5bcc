/*
 * Waits for a piece to reach the last row, then shows a tip that stays until its button is
 * pressed. Enter only subscribes; the event starts the tutorial, and Close removes the behaviour,
 * so that Exit can release the view and end the tutorial.
 */
#include "screens/tutorials/lose_condition_tutorial_behaviour.h"

#include "gameplay/match/game_controller.h"
#include "model/main_machine/messages.h"
#include "screens/tutorials/tutorial_names.h"

namespace Ombrel::Controllers::MainMachine {

void LoseConditionTutorialBehaviour::Enter() {
    if (auto* gc = Controller())
        _lastRow = gc->OnPieceReachedLastRow.Subscribe([this] { PieceReachedLastRow(); });
}

void LoseConditionTutorialBehaviour::PieceReachedLastRow() {
    // Another tutorial runs: wait for the next piece.
    if (!StartTutorial(TutAnalyticTypes::LOSE_CONDITION))
        return;
    if (auto* progress = Progress())
        progress->tutorialProgress.LoseCondition = true;
    // Dropped only once StartTutorial has succeeded: a refused attempt keeps listening, and a
    // shown tip cannot come up twice.
    _lastRow = {};
    SendMessage(EnableInputMsg(false));
    UI::TutorialLayout layout;
    layout.designerText = "A piece on the last row hits your wall next turn!";
    layout.nextButton = true;
    const Model::GameConfig* config = Config();
    _view = ShowView(layout, config ? config->TutorialsConfig.LoseCondition : std::string());
    if (auto* view = _view.Get())
        if (auto* close = view->Next.Get())
            AddListener(close->onClick, [this] { Close(); });
    TutorialStep(TutorialSteps::POPUP_1);
}

void LoseConditionTutorialBehaviour::Close() {
    CloseLesson<LoseConditionTutorialBehaviour>();
}

void LoseConditionTutorialBehaviour::Exit() {
    // Still held if no tip was shown; its callback captures this.
    _lastRow = {};
    if (auto* view = _view.Get()) {
        // The listener goes before LeaveView, which resets the handle that leads to the button.
        if (auto* close = view->Next.Get())
            RemoveListener(close->onClick);
        SendMessage(EnableInputMsg(true));
    }
    LeaveView(_view);
    // Ends a tutorial its screen cut short, so it cannot hold every later one off.
    EndTutorial();
}

}  // namespace Ombrel::Controllers::MainMachine
