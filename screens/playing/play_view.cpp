/*
 * Assembles a match under the play view's root, then moves the shooter frame by frame.
 * BuildPlayView leaves the controller and display handles in the view, and parents the board under
 * the root. PlayerHand relies on that parenting: it climbs from the controller to the PlayView to
 * find the display. Play either forwards pointer input or runs the automatic aim, while Update
 * works the backup panel through the display that Play found.
 */
#include "screens/playing/play_view.h"

#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gameplay/match/match_scene.h"
#include "gameplay/powerups/powerup_look.h"
#include "gameplay/shooting/player.h"
#include "model/config/game/constants.h"

namespace Ombrel::UI {

// The root must already carry a PlayView. Without a loaded config nothing is built and both
// handles stay null, which the behaviours using them check for.
void BuildPlayView(engine::SceneObject& root) {
    auto& view = *root.GetComponent<PlayView>();
    const auto& config = Model::Constants::Config;
    if (!config)
        return;
    engine::Scene& scene = root.GetScene();
    // The game's playfield camera draws and aims the match.
    Ombrel::Gameplay::BoardLayout layout;
    layout.createCamera = false;
    Ombrel::Gameplay::MatchScene match = Ombrel::Gameplay::BuildMatchScene(scene, *config, layout);
    if (auto* board = match.board.root.Get())
        board->GetTransform().SetParent(&root.GetTransform(), false);
    view.GameController = match.controller;
    auto* gc = match.controller.Get();
    if (!gc)
        return;
    Ombrel::Gameplay::InstallPowerups(scene, *gc);
    // The match builds its display; it goes with the view.
    auto* hud = match.hud.Get();
    if (auto* display = hud ? hud->ui.Get() : nullptr)
        display->GetObject().GetTransform().SetParent(&root.GetTransform(), false);
    view.GameplayView = hud ? hud->ui : engine::Handle<Gameplay::GameplayView>();
    if (auto* music = match.music.Get())
        music->createAudioManager = true;
}

}  // namespace Ombrel::UI

namespace Ombrel::Controllers::MainMachine {

void PlayerHand::Play(Ombrel::Gameplay::GameController& controller) {
    ++_updates;
    Ombrel::Gameplay::Player* player = controller.player.Get();
    if (!player)
        return;
    // No delay means real input: the automatic finger, the backup and holdFire play no part.
    if (!autoplayDelay) {
        if (input)
            player->UpdateInput(*input);
        return;
    }
    if (!controller.IsPlayerTurn()) {
        // A negative start means no turn is being timed, so the next turn waits its full delay.
        _turnStarted = -1.0f;
        _backup.TurnEnded();
        if (_finger)
            _finger->Lift();
        return;
    }
    const float now = GetTime().ScaledTime();
    if (holdFire) {
        // Demo losses: every volley is recalled, so the pieces reach the wall.
        if (_turnStarted < 0.0f)
            _turnStarted = now;
        // With a delay of 2, a wait begun at 10 recalls the volley at 12 or later. Clearing the
        // start makes the next call begin a new wait.
        if (now - _turnStarted >= *autoplayDelay) {
            _turnStarted = -1.0f;
            controller.DestroyActiveBullets();
        }
        return;
    }
    if (!_finger)
        _finger.emplace(seed);
    // The display lookup runs only when the controller changes, not every frame.
    if (_controller.Get() != &controller) {
        _controller = engine::Handle<Ombrel::Gameplay::GameController>(&controller);
        auto* view = controller.GetObject().GetComponentInParent<UI::PlayView>();
        _hud = view ? view->GameplayView : engine::Handle<Ombrel::UI::Gameplay::GameplayView>();
    }
    // Backup is tried only between presses, so an aim under way is not interrupted. A successful
    // call uses up this frame.
    if (!_finger->Pressing())
        if (auto* hud = _hud.Get(); hud && _backup.CallIfUseful(controller, *hud))
            return;
    _finger->Play(*player, now, *autoplayDelay);
}

void PlayerHand::Update() {
    if (autoplayDelay && !holdFire)
        if (auto* hud = _hud.Get())
            _backup.Update(*hud);
}

}  // namespace Ombrel::Controllers::MainMachine
