// gameplay_view_builder.h -- builds the in-match HUD, laid out for the 1440 x 2960
// reference screen, and returns its GameplayView.
//
//   GameplayView& hud = BuildGameplayView(scene, {.worldCamera = uiCamera});
//
// Art comes from the scene's image cache (none in plain tests: the HUD is built without
// sprites and works the same).
#pragma once

#include "engine/render/camera.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "presentation/hud/gameplay_view.h"

namespace Ombrel::UI::Gameplay {

struct GameplayViewOptions {
    engine::Handle<engine::Camera> worldCamera;
    engine::Transform* parent = nullptr;
    int sortingOrder = 10;
    int wavePips = 24;  // the most waves a stage shows
};

GameplayView& BuildGameplayView(engine::Scene& scene, const GameplayViewOptions& options = {});

}  // namespace Ombrel::UI::Gameplay
