// graphic_raycaster.h -- lets the pointer hit a canvas' elements. Disable it and the
// canvas stops taking touches from the next event on.
#pragma once

#include "engine/scene/component.h"

namespace engine::ui {

class GraphicRaycaster final : public Component {};

}  // namespace engine::ui
