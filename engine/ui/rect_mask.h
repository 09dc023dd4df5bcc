// rect_mask.h -- clips the drawing and the hit testing of everything below it to its
// own rectangle (its screen bounds when turned).
#pragma once

#include "engine/scene/component.h"

namespace engine::ui {

class RectMask final : public Component {};

}  // namespace engine::ui
