// graphic.cpp -- shared parts of drawn UI elements.
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"

namespace engine::ui {

void Graphic::Awake() {
    GetObject().GetOrAddComponent<RectTransform>();
}

RectTransform& Graphic::Rect() const {
    return GetObject().GetOrAddComponent<RectTransform>();
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * _tint;
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine::ui
