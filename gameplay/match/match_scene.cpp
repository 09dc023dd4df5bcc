// match_scene.cpp -- board scene plus the match flow and its HUD and music.
#include "gameplay/match/match_scene.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/common/match_config.h"
#include "gameplay/look/match_templates.h"
#include "presentation/hud/gameplay_view_builder.h"

namespace Ombrel::Gameplay {

MatchScene BuildMatchScene(engine::Scene& scene, const Model::GameConfig& config,
                           const BoardLayout& layout) {
    MatchConfig::Of(scene).config = &config;
    RegisterMatchTemplates(scene, config);
    MatchScene out;
    out.board = BuildBoardScene(scene, layout);
    // The controller's object holds the pieces and effects; it must not wake before its
    // references are set.
    engine::SceneObject& obj =
        scene.CreateObject("GameController", &out.board.root.Get()->GetTransform());
    obj.SetActive(false);
    GameController& gc = obj.AddComponent<GameController>();
    gc.player = out.board.player;
    gc.board = out.board.board;
    gc.wallController = out.board.wallController;
    gc.nextPosition = out.board.nextPosition;
    gc.boardBackground = out.board.boardBackground;
    // The HUD and the music follow the flow; they subscribe as the object wakes, before any
    // Initialize.
    MatchHudPresenter& hud = obj.AddComponent<MatchHudPresenter>();
    hud.match = engine::Handle<GameController>(&gc);
    UI::Gameplay::GameplayViewOptions hudOptions;
    hudOptions.worldCamera = out.board.camera;
    hud.ui = engine::Handle<UI::Gameplay::GameplayView>(
        &UI::Gameplay::BuildGameplayView(scene, hudOptions));
    hud.wallArt = out.board;  // the wall art shows how much of the wall is left
    MatchMusic& music = obj.AddComponent<MatchMusic>();
    music.match = engine::Handle<GameController>(&gc);
    obj.SetActive(true);
    out.controller = engine::Handle<GameController>(&gc);
    out.hud = engine::Handle<MatchHudPresenter>(&hud);
    out.music = engine::Handle<MatchMusic>(&music);
    return out;
}

}  // namespace Ombrel::Gameplay
