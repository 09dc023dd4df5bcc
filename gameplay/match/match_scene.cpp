// match_scene.cpp -- board scene plus controller.
#include "gameplay/match/match_scene.h"

#include <memory>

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
    UI::Gameplay::GameplayViewOptions hudOptions;
    hudOptions.worldCamera = out.board.camera;
    gc.ui = engine::Handle<UI::Gameplay::GameplayView>(
        &UI::Gameplay::BuildGameplayView(scene, hudOptions));
    obj.SetActive(true);
    out.controller = engine::Handle<GameController>(&gc);
    // The wall art shows how much of the wall is left.
    auto board = std::make_shared<BoardScene>(out.board);
    gc.hudChanged = [board, shown = -1](const MatchHud& hud) mutable {
        if (hud.wallHealth == shown)
            return;
        shown = hud.wallHealth;
        ShowWallHealth(*board, hud.wallHealth, hud.wallHealthMax);
    };
    return out;
}

}  // namespace Ombrel::Gameplay
