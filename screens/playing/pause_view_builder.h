// pause_view_builder.h -- the named builder of the pause overlay's template.
#pragma once

#include "engine/scene/scene_object.h"

// Each fills the view component found on `root` with its content (built on wake).

namespace Ombrel::UI {

void BuildPauseView(engine::SceneObject& root);

}  // namespace Ombrel::UI
