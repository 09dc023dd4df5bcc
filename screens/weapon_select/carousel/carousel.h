// carousel.h -- a drag-and-snap scroller: the content follows the pointer from its snap
// position with a rubber band past the ends, and on release springs (critically damped,
// on real time) to the nearest snap position, favouring the one it left.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace Ombrel::UI {

// Holds a list of snap positions with the index of the current one, handles to the content and
// viewport, and the state of a running drag. The pointer handlers turn events into BeginDragAt,
// DragTo and EndDrag, which take viewport-local points and belong in that order. The rubber band,
// the choice of snap and the spring step are static, so they work on their arguments alone and can
// be called without a scene. The figure carousels set the positions first and an index after, then
// read SnapIndex and IsInMotion on each update.
class Carousel final : public engine::Component,
                       public engine::ui::IInitializePotentialDragHandler,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using MyScrollRectEvent = engine::ui::UiEvent<int>;

    static constexpr float kStickiness = 3.0f;
    static constexpr double kRubberBandStrength = 0.55;

    engine::Handle<engine::ui::RectTransform> DragZone;
    float ElasticMovementPastLimits = 1.0f;

    Carousel();
    Carousel(const Carousel& other);

    // Taken by value, so the caller's list stays its own. The figure carousels pass a single zero
    // position for an empty row rather than an empty list, which keeps index 0 meaningful.
    void SetSnapPositions(std::vector<engine::Vector2> positions);
    // The figure carousels poll this on each update and move their selection to it; that is how a
    // new snap reaches them, without onSnap.
    int SnapIndex() const { return m_snapPosIndex; }
    void SetSnapIndex(int index);
    engine::Vector2 SnapPosition() const;
    // Gates tap detection in the figure carousels: they look for a tapped figure only while this
    // is false, so a touch that ends on a moving row picks nothing.
    bool IsInMotion() const;
    void InstantSnap();
    // Clears the speed only; the snap index and the drag flag stay as they are.
    void StopMovement() { m_Velocity = {}; }

    // Read through the handle on each call, so check for null before use and don't keep the
    // pointer.
    engine::ui::RectTransform* content() const { return m_Content.Get(); }
    void SetContent(engine::Handle<engine::ui::RectTransform> c) { m_Content = c; }
    engine::ui::RectTransform* viewport() const { return m_Viewport.Get(); }
    void SetViewport(engine::Handle<engine::ui::RectTransform> v) { m_Viewport = v; }
    bool horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    bool vertical() const { return m_Vertical; }
    void SetVertical(bool on) { m_Vertical = on; }
    MovementType movementType() const { return m_MovementType; }
    void SetMovementType(MovementType t) { m_MovementType = t; }
    float elasticity() const { return m_Elasticity; }
    void SetElasticity(float e) { m_Elasticity = e; }
    bool inertia() const { return m_Inertia; }
    void SetInertia(bool on) { m_Inertia = on; }
    float decelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float r) { m_DecelerationRate = r; }
    float sensitivity() const { return m_Sensitivity; }
    void SetSensitivity(float s) { m_Sensitivity = s; }
    MyScrollRectEvent& onSnap() { return m_onSnap; }
    engine::Vector2 velocity() const { return m_Velocity; }
    void SetVelocity(engine::Vector2 v) { m_Velocity = v; }
    bool IsDragging() const { return m_Dragging; }
    engine::Vector2 BottomLeft() const { return bottomLeft; }
    engine::Vector2 TopRight() const { return topRight; }

    // The drag in the viewport's local coordinates (what the pointer handlers call).
    void BeginDragAt(engine::Vector2 localCursor);
    void DragTo(engine::Vector2 localCursor);
    void EndDrag();

    // Rubber band for an overflow past the ends, per component.
    static engine::Vector2 RubberDelta(engine::Vector2 overflow, float limit);
    // The snap index a release at `p` picks.
    static int NearestSnap(engine::Vector2 p, const std::vector<engine::Vector2>& snaps,
                           int oldIndex, engine::Vector2 bottomLeft, engine::Vector2 topRight);
    // One critically damped spring step; `velocity` is updated.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float dt);

    void Start() override;
    // Drops leftover speed so that none is carried into the next time the component is enabled.
    // The snap index and m_Dragging are not touched here.
    void OnDisable() override { m_Velocity = {}; }
    void PostUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

    void OnInitializePotentialDrag(engine::ui::PointerEventData& data) override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;

private:
    engine::Vector2 ContentPosition() const;
    void SetContentPosition(engine::Vector2 p);
    bool ToViewportLocal(engine::Vector2 screen, engine::Vector2& local) const;
    void RecomputeBounds();

    // Index into _snapPositions. Zero is valid from the start because that list is created with
    // one entry.
    int m_snapPosIndex = 0;
    bool m_springBack = false;
    bool m_bubbleUp = true;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_Sensitivity = 1.0f;
    MyScrollRectEvent m_onSnap;
    engine::Vector2 m_PointerStartLocalCursor;
    engine::Vector2 m_PrevPosition;
    // The inner braces make one zero vector, so the list starts with one element, not empty.
    std::vector<engine::Vector2> _snapPositions{engine::Vector2{}};
    engine::Handle<engine::ui::RectTransform> m_Content;
    engine::Handle<engine::ui::RectTransform> m_Viewport;
    engine::Vector2 m_Velocity;
    bool m_Dragging = false;
    engine::Vector2 bottomLeft;
    engine::Vector2 topRight;
    bool m_InsideTouchArea = true;
};

}  // namespace Ombrel::UI
