// match_scene.h -- the playfield of one match in a scene: the board scene with every template,
// the match flow on it, and the HUD presenter (with the view; the wall art follows the wall
// health) and the music listening to the flow. The reporter comes with the machine.
#pragma once

#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "gameplay/look/board_scene.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/match/match_hud_presenter.h"
#include "gameplay/match/match_music.h"
#include "model/config/game/game_config.h"

namespace Ombrel::Gameplay {

struct MatchScene {
    BoardScene board;
    engine::Handle<GameController> controller;
    engine::Handle<MatchHudPresenter> hud;
    engine::Handle<MatchMusic> music;
};

// Art: set MatchArt::Of(scene).SetImages(...) before (headless tests leave it off).
// `config` must outlive the scene's match objects.
MatchScene BuildMatchScene(engine::Scene& scene, const Model::GameConfig& config,
                           const BoardLayout& layout = {});

}  // namespace Ombrel::Gameplay
