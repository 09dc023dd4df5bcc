// upgrade_view_builder.h -- the upgrade screen's view template, laid out for the
// 1440 x 2960 reference in the match's style.
#pragma once

#include "engine/scene/scene_object.h"

namespace Ombrel::UI {

void BuildUpgradeView(engine::SceneObject& root);

}  // namespace Ombrel::UI
