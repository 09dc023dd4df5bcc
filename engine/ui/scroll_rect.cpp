// scroll_rect.cpp -- dragging, inertia and limits.
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace engine::ui {

// Scrolls by writing the content's anchoredPosition. A drag records where the pointer and the
// content started, and OnDrag places the content relative to that pair. Update measures the speed
// while the drag lasts and spends it as a glide afterwards. Both paths end in Clamp, which holds
// the content inside the scroll range.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get())
        return v;
    return GetObject().GetComponent<RectTransform>();
}

Vector2 ScrollRect::ScrollRange() const {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr)
        return {};
    Vector2 cs = c->Size(), vs = v->Size();
    // Content smaller than the viewport gets a range of 0, so Clamp pins it to the start edge.
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    Vector2 range = ScrollRange();
    // Content anchored at the viewport's top-left: x runs 0..-range, y runs 0..+range.
    Vector2 p = c->anchoredPosition;
    // The speed is dropped on the axis that overshot, or the glide would go on pushing against the
    // edge. With a range.y of 300, a y of 310 becomes 300 and only the vertical speed is lost.
    if (p.x > 0 || p.x < -range.x)
        _velocity.x = 0;
    if (p.y < 0 || p.y > range.y)
        _velocity.y = 0;
    c->anchoredPosition = {mathf::Clamp(p.x, -range.x, 0.0f), mathf::Clamp(p.y, 0.0f, range.y)};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Runs on the press itself, so touching a gliding list stops it before any drag begins.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr)
        return;
    _dragging = true;
    // Measured in the viewport's space, which stays put while the content moves and already
    // accounts for canvas scale and rotation.
    _startPointer = v->ScreenToLocal(data.position);
    _startContent = c->anchoredPosition;
    _lastPosition = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!_dragging || c == nullptr || v == nullptr)
        return;
    Vector2 delta = v->ScreenToLocal(data.position) - _startPointer;
    // Counted from the start of the drag rather than added up, so a pointer that overshot an edge
    // must come back the same distance before the content follows.
    Vector2 p = _startContent;
    if (horizontal)
        p.x += delta.x;
    if (vertical)
        p.y += delta.y;
    c->anchoredPosition = p;
    Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::Update() {
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    float dt = GetTime().UnscaledDeltaTime();
    if (dt <= 0.0f)
        return;
    if (_dragging) {
        if (inertia) {
            Vector2 v = (c->anchoredPosition - _lastPosition) / dt;
            // Smooths uneven samples: a 16 ms frame moves the speed 16% of the way to the new one.
            // Holding still feeds in zeros, so a pause before release kills the glide.
            _velocity = Vector2::Lerp(_velocity, v, mathf::Clamp01(dt * 10.0f));
        }
        _lastPosition = c->anchoredPosition;
        return;
    }
    // Speeds below 1 canvas unit per second count as standing still.
    if (!inertia || _velocity.SqrLength() < 1.0f) {
        _velocity = {};
        return;
    }
    // The power keeps the slowdown independent of frame rate: at 0.135, two half-second steps keep
    // about 0.367 each, which multiplies to 0.135 again.
    _velocity *= std::pow(decelerationRate, dt);
    c->anchoredPosition += _velocity * dt;
    Clamp();
}

float ScrollRect::VerticalNormalizedPosition() const {
    RectTransform* c = content.Get();
    float range = ScrollRange().y;
    return c != nullptr && range > 0 ? mathf::Clamp01(c->anchoredPosition.y / range) : 0.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    c->anchoredPosition.y = mathf::Clamp01(value) * ScrollRange().y;
    // Without this a running glide would carry the content away from the position just set.
    _velocity = {};
}

}  // namespace engine::ui
