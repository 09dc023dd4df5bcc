// shadow.h -- a copy of a text drawn behind it in one colour: offset once (Shadow) or
// on all four diagonals (Outline). Keeps HUD texts readable over busy art.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine::ui {

class Shadow : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{4.0f, -4.0f};  // canvas units, y up
};

class Outline final : public Shadow {};

}  // namespace engine::ui
