// result_view_builders.h -- the victory and failure views for the 1440 x 2960 reference.
// Each builder fills a template root that carries its view component.
#pragma once

namespace engine {
class SceneObject;
}

namespace Ombrel::UI {

void BuildVictoryView(engine::SceneObject& root);
void BuildFailView(engine::SceneObject& root);

}  // namespace Ombrel::UI
