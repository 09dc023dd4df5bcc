/*
 * Shows one tip with a next button on entering a match whose stage can spawn shielded pieces. The
 * button's press records the lesson and removes the behaviour, and Exit then ends the tutorial and
 * takes the tip down.
 */
#include "screens/tutorials/shield_tutorial_behaviour.h"

#include "screens/tutorials/tutorial_names.h"

namespace Ombrel::Controllers::MainMachine {

void ShieldTutorialBehaviour::Enter() {
    const Model::GameConfig* config = Config();
    Model::SaveFile::GameProgress* progress = Progress();
    if (!config || !progress)
        return;
    // Idle for the match on a stage without shields, or while another tutorial runs.
    if (config->InGameSettings.FindSpawnPattern(progress->currentStage).shieldedEnemyChance <= 0.0f)
        return;
    // Comes after the checks above, so a stage without shields neither takes the shared slot nor
    // turns the input off.
    if (!StartTutorial(TutAnalyticTypes::SHIELD))
        return;
    UI::TutorialLayout layout;
    layout.designerText =
        "Shielded pieces block hits from the front: bounce your bullets behind them.";
    layout.nextButton = true;
    _view = ShowView(layout, "Tutorials/shield");
    if (auto* view = _view.Get())
        if (auto* next = view->Next.Get())
            AddListener(next->onClick, [this] {
                if (auto* p = Progress()) {
                    // Recorded on the press, not when the tip appears: a tip cut short by its
                    // screen leaves the flag unset.
                    p->tutorialProgress.Shield = true;
                    SaveProgress();
                }
                CloseLesson<ShieldTutorialBehaviour>();
            });
}

void ShieldTutorialBehaviour::Exit() {
    EndTutorial();
    LeaveView(_view);
}

}  // namespace Ombrel::Controllers::MainMachine
