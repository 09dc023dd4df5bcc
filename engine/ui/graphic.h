// graphic.h -- base of what a canvas draws (images, texts): a colour, whether it
// takes the pointer, and a tint the selectable owning it sets (colour transitions).
#pragma once

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

struct UiDrawContext {
    Renderer& renderer;
    Vector2 screenSize;
    float alpha = 1.0f;  // from canvas groups

    // Screen point (y up) to renderer pixels (y down).
    Vector2 ToPixels(Vector2 screen) const { return {screen.x, screenSize.y - screen.y}; }
    Rect ToPixels(const Rect& screen) const {
        return {screen.x, screenSize.y - screen.YMax(), screen.width, screen.height};
    }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes pointer hits (and blocks what lies under it).
    bool raycastTarget = true;

    void Awake() override;
    RectTransform& Rect() const;

    // The colour drawn: colour times the transition tint times the groups' alpha.
    Color DrawColor(float groupAlpha) const;
    void SetTransitionTint(Color tint) { _tint = tint; }
    Color TransitionTint() const { return _tint; }

    virtual void DrawGraphic(const UiDrawContext& context) = 0;

private:
    Color _tint = Color::White();
};

}  // namespace engine::ui
