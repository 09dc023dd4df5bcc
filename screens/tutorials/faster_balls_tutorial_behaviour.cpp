/*
 * Watches each volley and offers the speed-up tip once bullets have flown longer than the
 * configured wait. The gun's event starts the timing, Update checks it every frame, and the
 * bullets' return or the end of the game takes the tip down. _counter carries over between volleys
 * and decides when the lesson closes.
 */
#include "screens/tutorials/faster_balls_tutorial_behaviour.h"

#include "framework/util/routine_util.h"
#include "gameplay/match/game_controller.h"
#include "screens/common/scene_of.h"
#include "screens/tutorials/tutorial_names.h"

namespace Ombrel::Controllers::MainMachine {

float FasterBallsTutorialBehaviour::Now() {
    engine::Scene* scene = SceneOf(*stm);
    // Scaled time, so a stopped clock adds nothing to the volley's age.
    return scene ? scene->GetTime().ScaledTime() : 0.0f;
}

void FasterBallsTutorialBehaviour::Enter() {
    Gameplay::GameController* gc = Controller();
    if (!gc)
        return;
    _fired = gc->OnFiredGun.Subscribe([this] {
        _firedGunTime = Now();
        _bulletsFlying = true;
    });
    _returned = gc->OnAllBulletsReturned.Subscribe([this] { BulletsReturned(); });
}

void FasterBallsTutorialBehaviour::Update() {
    if (_showingTip || !_bulletsFlying)
        return;
    const Model::GameConfig* config = Config();
    const float wait = config ? config->TutorialsConfig.WaitBeforeShowingDestroyBulletsTip : 0.0f;
    // StartTutorial is asked only after the wait has passed; if it refuses, the next frame asks
    // again while the bullets fly.
    if (Now() - _firedGunTime > wait && StartTutorial(TutAnalyticTypes::FASTER_BALLS))
        ShowTip();
}

void FasterBallsTutorialBehaviour::ShowTip() {
    UI::TutorialLayout layout;
    layout.designerText = "Tap the speed button to bring the bullets home faster.";
    layout.dim = false;
    layout.panelPosition = {0.0f, 700.0f};
    const Model::GameConfig* config = Config();
    _view = ShowView(layout, config ? config->TutorialsConfig.FasterBalls : std::string());
    _showingTip = true;
    // A match can end with the tip still up, so game over runs the same clean-up.
    if (auto* gc = Controller())
        _gameOver = gc->OnGameOver.Subscribe([this](bool) { BulletsReturned(); });
    if (auto* progress = Progress())
        progress->tutorialProgress.FasterBalls = true;
    // The first tip makes the count 1. Bullets flying two seconds later make it 2; otherwise a
    // second tip does.
    if (_counter++ == 0)
        StartRoutine(Util::RoutineUtil::CallAfterSeconds(kSecondLookSeconds, [this] {
            if (_bulletsFlying)
                ++_counter;
        }));
}

void FasterBallsTutorialBehaviour::BulletsReturned() {
    _gameOver = {};
    _bulletsFlying = false;
    _showingTip = false;
    EndTutorial();
    HideView(_view);
    // At 1 the lesson stays for another volley; at 2 it is finished.
    if (_counter > 1)
        CloseLesson<FasterBallsTutorialBehaviour>();
}

void FasterBallsTutorialBehaviour::Exit() {
    // The callbacks capture this, so the subscriptions are dropped on leaving.
    _fired = {};
    _returned = {};
    _gameOver = {};
    LeaveView(_view);
    EndTutorial();
}

}  // namespace Ombrel::Controllers::MainMachine
