// play_view.h -- the in-match view: the match controller on its playfield and the in-match
// display, plus the hand that plays (real input, or the automatic aim of demo runs).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "framework/app/view.h"
#include "gameplay/match/auto_finger.h"
#include "gameplay/match/game_controller.h"
#include "presentation/hud/gameplay_view.h"

namespace Ombrel::UI {

class PlayView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.PlayView";
    engine::Handle<Ombrel::Gameplay::GameController> GameController;
    engine::Handle<Gameplay::GameplayView> GameplayView;
};

// Builds the playfield, the controller and the display into a waking PlayView copy.
void BuildPlayView(engine::SceneObject& root);

}  // namespace Ombrel::UI

namespace Ombrel::Controllers::MainMachine {

// What moves the shooter while input is live: the scene's pointer input, or (demo runs)
// the automatic aim. One per scene; the player controls find it.
class PlayerHand final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.MainMachine.PlayerHand";
    const engine::Input* input = nullptr;
    // Set: the automatic aim plays, a shot this many game seconds after aiming starts.
    std::optional<float> autoplayDelay;
    std::uint32_t seed = 1;
    // Autoplay only: recall instead of shooting, so the pieces reach the wall (demo losses).
    bool holdFire = false;

    void Play(Ombrel::Gameplay::GameController& controller);
    int Updates() const { return _updates; }
    // Autoplay works an open backup panel here: play is not live meanwhile.
    void Update() override;

private:
    std::optional<Ombrel::Gameplay::AutoFinger> _finger;
    Ombrel::Gameplay::AutoBackup _backup;
    engine::Handle<Ombrel::UI::Gameplay::GameplayView> _hud;
    engine::Handle<Ombrel::Gameplay::GameController> _controller;
    float _turnStarted = -1.0f;
    int _updates = 0;
};

}  // namespace Ombrel::Controllers::MainMachine
