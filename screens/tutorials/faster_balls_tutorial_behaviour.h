// faster_balls_tutorial_behaviour.h -- a tip to speed up a long volley, shown while the
// bullets of one shot keep flying.
#pragma once

#include <string_view>

#include "gameplay/common/event.h"
#include "screens/tutorials/tutorial_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

class FasterBallsTutorialBehaviour final : public TutorialBehaviour {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.FasterBallsTutorialBehaviour";
    // How long after the first tip a volley still flying counts as a second long one.
    static constexpr float kSecondLookSeconds = 2.0f;

    void Enter() override;
    void Update() override;
    void Exit() override;

private:
    void ShowTip();
    void BulletsReturned();
    float Now();

    Gameplay::Subscription _fired, _returned, _gameOver;
    engine::Handle<UI::TutorialView> _view;
    bool _bulletsFlying = false;
    bool _showingTip = false;
    float _firedGunTime = 0.0f;
    int _counter = 0;
};

}  // namespace Ombrel::Controllers::MainMachine
