// rect_transform.h -- the rectangle of a UI element inside its parent's rectangle:
// anchors (fractions of the parent rect), pivot, anchored position (pivot offset from
// the anchors) and size delta. Rotation and scale come from the object's Transform.
// Canvas units are reference pixels, y up; a canvas maps them to the screen.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine::ui {

// A 2D affine map: p' = (a c; b d) p + (tx, ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D Then(const Affine2D& inner) const;  // this after inner
    Affine2D Inverse() const;
    float RotationDegrees() const;
    Vector2 Scale() const;
};

class Canvas;

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // Sets anchors and pivot to the same corner or centre and keeps the size.
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent (anchors 0..1, no margins).
    void StretchToParent();

    // The element's size in canvas units.
    Vector2 Size() const;
    // The rect in its own local space (the pivot at the origin).
    Rect LocalRect() const;
    // The nearest parent RectTransform, null at a canvas root.
    RectTransform* ParentRect() const;
    // The canvas this element belongs to (its own or the nearest parent's).
    Canvas* GetCanvas() const;

    // Local space to screen points (pixels, y up).
    Affine2D LocalToScreen() const;
    // The four corners on screen: lower-left, upper-left, upper-right, lower-right.
    void ScreenCorners(Vector2 out[4]) const;
    // The axis-aligned screen box around the corners.
    Rect ScreenBounds() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    Vector2 ScreenToLocal(Vector2 screen) const;
    // Where the pivot sits in the parent's local space.
    Vector2 PivotInParent() const;

private:
    Affine2D LocalToParent() const;
};

}  // namespace engine::ui
