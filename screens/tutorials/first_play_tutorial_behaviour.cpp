/*
 * Walks the player through three popups with game input switched off. Enter claims the tutorial
 * and opens the first popup, each press of Next replaces it with the following one, and the press
 * on the last closes the lesson. Exit does the saving and turns input back on, guarded by _ran so
 * that a lesson refused at the start changes nothing.
 */
#include "screens/tutorials/first_play_tutorial_behaviour.h"

#include "model/main_machine/messages.h"
#include "screens/tutorials/tutorial_names.h"

namespace Ombrel::Controllers::MainMachine {

namespace {
// The designer texts, shown when a term has no translation.
constexpr const char* kPopupTexts[3] = {
    "Drag to aim, let go to fire.",
    "Bullets bounce off the walls and every piece they touch.",
    "Clear every wave before the pieces reach your wall.",
};
constexpr const char* kSteps[3] = {TutorialSteps::POPUP_1, TutorialSteps::POPUP_2,
                                   TutorialSteps::POPUP_3};
}  // namespace

void FirstPlayTutorialBehaviour::Enter() {
    if (!StartTutorial(TutAnalyticTypes::FIRST_APP_OPENING))
        return;
    _ran = true;
    ShowPopup(0);
    SendMessage(EnableInputMsg(false));
}

// Expects an index from 0 to 2, which picks the term, the fallback text and the step together.
void FirstPlayTutorialBehaviour::ShowPopup(int index) {
    const Model::GameConfig* config = Config();
    const std::string terms[3] = {
        config ? config->TutorialsConfig.FirstAppOpeningPopup1 : std::string(),
        config ? config->TutorialsConfig.FirstAppOpeningPopup2 : std::string(),
        config ? config->TutorialsConfig.FirstAppOpeningPopup3 : std::string()};
    // The old button's listener goes before its view is hidden and _view is overwritten, as the
    // handle is the only way back to it. On the first popup there is none to remove.
    if (auto* old = _view.Get())
        if (auto* next = old->Next.Get())
            RemoveListener(next->onClick);
    HideView(_view);
    _popup = index;
    UI::TutorialLayout layout;
    layout.designerText = kPopupTexts[index];
    layout.nextButton = true;
    _view = ShowView(layout, terms[index]);
    if (auto* view = _view.Get())
        if (auto* next = view->Next.Get())
            AddListener(next->onClick, [this] { NextPressed(); });
    TutorialStep(kSteps[index]);
}

void FirstPlayTutorialBehaviour::NextPressed() {
    // Popups 0 and 1 lead to the next one; 2 is the last.
    if (_popup < 2) {
        ShowPopup(_popup + 1);
        return;
    }
    CloseLesson<FirstPlayTutorialBehaviour>();
}

void FirstPlayTutorialBehaviour::Exit() {
    if (!_ran)
        return;  // another tutorial ran: this one is offered again next match
    // Marked as done after any started run, whichever popup was showing on exit.
    if (auto* progress = Progress()) {
        progress->tutorialProgress.BasicGameplay = true;
        SaveProgress();
    }
    if (auto* view = _view.Get())
        if (auto* next = view->Next.Get())
            RemoveListener(next->onClick);
    LeaveView(_view);
    // Pairs with the message in Enter; without it input would stay disabled after the lesson.
    SendMessage(EnableInputMsg(true));
    EndTutorial();
}

}  // namespace Ombrel::Controllers::MainMachine
