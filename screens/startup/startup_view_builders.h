// startup_view_builders.h -- the named builders of the start-up screens' view templates.
#pragma once

#include "engine/scene/scene_object.h"

// Each fills the view component found on `root` with its content (built on wake).

namespace Ombrel::UI {

void BuildSplashView(engine::SceneObject& root);
void BuildTitleView(engine::SceneObject& root);
void BuildSettingsView(engine::SceneObject& root);

}  // namespace Ombrel::UI
