// scroll_rect.h -- drags a content rect inside a viewport (usually masked), with
// inertia after release and the content kept within the viewport's edges.
#pragma once

#include "engine/scene/handle.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // its own rect when empty
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    void Update() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    // 0 at the top (or left), 1 at the bottom (or right).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    Vector2 Velocity() const { return _velocity; }
    bool IsDragging() const { return _dragging; }

private:
    RectTransform* Viewport() const;
    Vector2 ScrollRange() const;  // how far content can move on each axis (canvas units)
    void Clamp();
    Vector2 _velocity;
    Vector2 _startPointer;
    Vector2 _startContent;
    Vector2 _lastPosition;
    bool _dragging = false;
};

}  // namespace engine::ui
