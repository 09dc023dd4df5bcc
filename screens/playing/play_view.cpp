#include "screens/playing/play_view.h"

#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gameplay/match/match_scene.h"
#include "gameplay/shooting/player.h"
#include "model/config/game/constants.h"
#include "presentation/audio/sfx_manager.h"
#include "presentation/hud/gameplay_view_builder.h"
#include "presentation/hud/wave_progress_bar.h"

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
    Gameplay::GameplayViewOptions options;
    options.parent = &root.GetTransform();
    Gameplay::GameplayView& hud = Gameplay::BuildGameplayView(scene, options);
    view.GameplayView = &hud;
    if (auto* gc = match.controller.Get()) {
        engine::Handle<Gameplay::GameplayView> hudHandle(&hud);
        gc->hudChanged = [hudHandle](const Ombrel::Gameplay::MatchHud& values) {
            if (auto* h = hudHandle.Get())
                ShowMatchHud(*h, values);
        };
        engine::Scene* scenePtr = &scene;
        gc->playMusic = [scenePtr](const std::string& clip) {
            if (auto* sfx = Util::SfxManager::Instance(*scenePtr))
                sfx->PlayMusic(sfx->Clip(clip));
        };
    }
}

void ShowMatchHud(Gameplay::GameplayView& view, const Ombrel::Gameplay::MatchHud& hud) {
    if (auto* t = view.currentStageText.Get())
        t->SetText(hud.currentStageText);
    if (auto* t = view.nextStageText.Get())
        t->SetText(hud.nextStageText);
    if (auto* o = view.wavePanel.Get())
        o->SetActive(hud.wavePanelShown);
    if (auto* bar = view.currentWaveBar.Get()) {
        bar->UpdateWaveCount(hud.waveCount);
        bar->SetCurrentWave(hud.currentWave);
    }
    if (auto* t = view.attackPowerText.Get())
        t->SetText(std::to_string(hud.attackPower));
    if (auto* t = view.wallHealthText.Get())
        t->SetText(std::to_string(hud.wallHealth));
    if (auto* t = view.endlessLevel.Get()) {
        t->SetParameter("LEVEL_NUMBER", std::to_string(hud.levelNumber));
        t->GetObject().SetActive(hud.levelCounterShown);
    }
    if (auto* t = view.challengesShotsText.Get()) {
        t->SetText(hud.shotsText);
        t->GetObject().SetActive(hud.shotsCounterShown);
    }
    if (auto* b = view.destroyActiveBallsButton.Get())
        b->SetInteractable(hud.destroyActiveBallsInteractable);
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
