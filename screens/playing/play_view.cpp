#include "screens/playing/play_view.h"

#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gameplay/match/match_scene.h"
#include "gameplay/shooting/player.h"
#include "model/config/game/constants.h"
#include "presentation/audio/sfx_manager.h"

namespace Ombrel::UI {

void BuildPlayView(engine::SceneObject& root) {
    auto& view = *root.GetComponent<PlayView>();
    const auto& config = Model::Constants::Config;
    if (!config)
        return;
    engine::Scene& scene = root.GetScene();
    Ombrel::Gameplay::MatchScene match = Ombrel::Gameplay::BuildMatchScene(scene, *config);
    if (auto* board = match.board.root.Get())
        board->GetTransform().SetParent(&root.GetTransform(), false);
    view.GameController = match.controller;
    auto* gc = match.controller.Get();
    if (!gc)
        return;
    // The match builds its display; it goes with the view.
    if (auto* hud = gc->ui.Get())
        hud->GetObject().GetTransform().SetParent(&root.GetTransform(), false);
    view.GameplayView = gc->ui;
    engine::Scene* scenePtr = &scene;
    gc->playMusic = [scenePtr](const std::string& clip) {
        if (auto* sfx = Util::SfxManager::Instance(*scenePtr))
            sfx->PlayMusic(sfx->Clip(clip));
    };
}

}  // namespace Ombrel::UI

namespace Ombrel::Controllers::MainMachine {

void PlayerHand::Play(Ombrel::Gameplay::GameController& controller) {
    ++_updates;
    Ombrel::Gameplay::Player* player = controller.player.Get();
    if (!player)
        return;
    if (!autoplayDelay) {
        if (input)
            player->UpdateInput(*input);
        return;
    }
    if (!controller.IsPlayerTurn()) {
        _aimStarted = -1.0f;
        return;
    }
    const float now = GetTime().ScaledTime();
    if (_aimStarted < 0.0f)
        _aimStarted = now;
    if (now - _aimStarted < *autoplayDelay)
        return;
    _aimStarted = -1.0f;
    if (holdFire) {
        controller.DestroyActiveBullets();
        return;
    }
    if (!_aim)
        _aim.emplace(seed);
    if (!_aim->Shoot(*player)) {
        const engine::Vector3 p = player->GetTransform().Position();
        player->ShootAt({p.x, p.y + 3.0f});
    }
}

}  // namespace Ombrel::Controllers::MainMachine
