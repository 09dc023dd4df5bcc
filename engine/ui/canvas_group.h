// canvas_group.h -- fades, disables or makes click-through a whole UI subtree.
#pragma once

#include "engine/scene/component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;          // multiplies every element below
    bool interactable = true;    // false: selectables below ignore input
    bool blocksRaycasts = true;  // false: elements below are invisible to the pointer
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
