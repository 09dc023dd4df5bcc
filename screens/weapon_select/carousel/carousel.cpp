// carousel.cpp -- drag from the snap position, rubber band, sticky release, spring back.
#include "screens/weapon_select/carousel/carousel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/clone_map.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/event_system.h"

namespace Ombrel::UI {

namespace {
// Moves a content rectangle between snap positions by dragging and springing.
// OnInitializePotentialDrag decides whether a press belongs to this carousel; the later pointer
// events then either drive BeginDragAt, DragTo and EndDrag or can pass to a parent. Release
// chooses a snap, and PostUpdate springs the content towards it and raises m_onSnap on arrival.
// The steps share the snap index, the velocity and the dragging and spring-back flags.
float Sign(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}
}  // namespace

Carousel::Carousel() = default;

// Copies settings, snaps and handles only. Drag state, velocity and the m_onSnap listeners take
// their defaults, so a clone does not inherit a gesture in progress. The handles still point at
// the original until OnCloned remaps them. A new setting must be listed here.
Carousel::Carousel(const Carousel& other)
    : engine::Component(other),
      DragZone(other.DragZone),
      ElasticMovementPastLimits(other.ElasticMovementPastLimits),
      m_snapPosIndex(other.m_snapPosIndex),
      m_bubbleUp(other.m_bubbleUp),
      m_Horizontal(other.m_Horizontal),
      m_Vertical(other.m_Vertical),
      m_MovementType(other.m_MovementType),
      m_Elasticity(other.m_Elasticity),
      m_Inertia(other.m_Inertia),
      m_DecelerationRate(other.m_DecelerationRate),
      m_Sensitivity(other.m_Sensitivity),
      _snapPositions(other._snapPositions),
      m_Content(other.m_Content),
      m_Viewport(other.m_Viewport),
      bottomLeft(other.bottomLeft),
      topRight(other.topRight) {}

void Carousel::OnCloned(const engine::CloneMap& map) {
    DragZone = map.Remap(DragZone);
    m_Content = map.Remap(m_Content);
    m_Viewport = map.Remap(m_Viewport);
}

void Carousel::SetSnapPositions(std::vector<engine::Vector2> positions) {
    _snapPositions = std::move(positions);
    RecomputeBounds();
}

void Carousel::RecomputeBounds() {
    if (_snapPositions.empty()) {
        bottomLeft = topRight = {};
        return;
    }
    // Starts from the first snap, not from zero, which would wrongly stretch the box to the
    // origin. Snaps at x 0, -400 and -800 give bottomLeft.x -800 and topRight.x 0.
    bottomLeft = topRight = _snapPositions.front();
    for (engine::Vector2 p : _snapPositions) {
        bottomLeft = {std::min(bottomLeft.x, p.x), std::min(bottomLeft.y, p.y)};
        topRight = {std::max(topRight.x, p.x), std::max(topRight.y, p.y)};
    }
}

// Out-of-range indices go to the nearest end; the max keeps the upper limit at 0 for an empty
// list. Setting the current index again starts no spring and raises no event.
void Carousel::SetSnapIndex(int index) {
    const int last = std::max(0, static_cast<int>(_snapPositions.size()) - 1);
    index = std::clamp(index, 0, last);
    if (index != m_snapPosIndex) {
        m_snapPosIndex = index;
        m_springBack = true;
    }
}

// SetSnapPositions leaves the index alone, so a shorter list can put it out of range; the origin
// is returned then.
engine::Vector2 Carousel::SnapPosition() const {
    if (m_snapPosIndex < 0 || m_snapPosIndex >= static_cast<int>(_snapPositions.size()))
        return {};
    return _snapPositions[static_cast<std::size_t>(m_snapPosIndex)];
}

// Only the enabled axes count, and a drag held away from the snap is motion too.
bool Carousel::IsInMotion() const {
    const engine::Vector2 offset = SnapPosition() - ContentPosition();
    return (m_Horizontal && std::abs(offset.x) > 0.1f) || (m_Vertical && std::abs(offset.y) > 0.1f);
}

// Moves the content at once but leaves a pending spring-back set, so PostUpdate can still raise
// m_onSnap.
void Carousel::InstantSnap() {
    SetContentPosition(SnapPosition());
}

engine::Vector2 Carousel::ContentPosition() const {
    if (auto* c = m_Content.Get())
        return c->anchoredPosition;
    return {};
}

// A disabled axis keeps its present value, whatever the callers ask for.
void Carousel::SetContentPosition(engine::Vector2 p) {
    auto* c = m_Content.Get();
    if (!c)
        return;
    if (m_Horizontal)
        c->anchoredPosition.x = p.x;
    if (m_Vertical)
        c->anchoredPosition.y = p.y;
}

void Carousel::Start() {
    // RubberDelta divides by this value, so it is kept at 1 or more.
    ElasticMovementPastLimits = std::max(1.0f, ElasticMovementPastLimits);
    m_PrevPosition = ContentPosition();
}

// Turns overflow into a give that grows ever more slowly towards the limit. With limit 100, an
// overflow times strength of 100 gives 50, and 300 gives 75. The sign is kept and zero stays zero.
engine::Vector2 Carousel::RubberDelta(engine::Vector2 overflow, float limit) {
    auto one = [limit](float o) {
        const double l = limit;
        const double r = (1.0 - 1.0 / (std::abs(o) * kRubberBandStrength / l + 1.0)) * l;
        return static_cast<float>(Sign(o) * r);
    };
    return {one(overflow.x), one(overflow.y)};
}

// Inside the bounds the distance to the old snap is scaled by kStickiness, so a factor below 1
// makes it harder to leave. With 0.8, say, 220 counts as 176 and beats a neighbour 180 away.
// Outside, plain distance decides. Ties go to the lower index, and an empty list gives 0.
int Carousel::NearestSnap(engine::Vector2 p, const std::vector<engine::Vector2>& snaps,
                          int oldIndex, engine::Vector2 bl, engine::Vector2 tr) {
    const bool inside = p.x >= bl.x && p.x <= tr.x && p.y >= bl.y && p.y <= tr.y;
    const float factor = inside ? kStickiness : 1.0f;
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t j = 0; j < snaps.size(); ++j) {
        float d = engine::Vector2::Distance(p, snaps[j]);
        if (static_cast<int>(j) == oldIndex)
            d *= factor;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(j);
        }
    }
    return best;
}

// A critically damped spring step. The velocity is read and written back, so the caller must keep
// it between steps.
float Carousel::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                           float dt) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;
    // True when the step passed the target: from 0 towards 100, a result of 103 is set to 100 and
    // the speed dropped, so the spring does not swing back.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

void Carousel::BeginDragAt(engine::Vector2 localCursor) {
    m_PointerStartLocalCursor = localCursor;
    m_Dragging = true;
}

// Each position is worked out from the start of the drag, so no error builds up over many events.
// With the snap at the upper bound 0 and a delta of 100, the overflow is 100 too; they cancel and
// only the rubber part is left.
void Carousel::DragTo(engine::Vector2 localCursor) {
    const engine::Vector2 delta = (localCursor - m_PointerStartLocalCursor) * m_Sensitivity;
    const engine::Vector2 target = SnapPosition() + delta;
    const engine::Vector2 overflow{
        std::min(target.x - bottomLeft.x, 0.0f) + std::max(target.x - topRight.x, 0.0f),
        std::min(target.y - bottomLeft.y, 0.0f) + std::max(target.y - topRight.y, 0.0f)};
    const engine::Vector2 rubber = RubberDelta(overflow, ElasticMovementPastLimits);
    SetContentPosition(SnapPosition() + delta - overflow + rubber);
}

void Carousel::EndDrag() {
    m_Dragging = false;
    const int old = m_snapPosIndex;
    m_snapPosIndex = NearestSnap(ContentPosition(), _snapPositions, old, bottomLeft, topRight);
    // Set even when the index stays the same, so settling after a drag raises m_onSnap again.
    m_springBack = true;
}

void Carousel::PostUpdate() {
    if (!m_Content.Get())
        return;
    // Unscaled time lets the carousel settle while game time is stopped.
    const float dt = GetTime().UnscaledDeltaTime();
    const engine::Vector2 snap = SnapPosition();
    const engine::Vector2 position = ContentPosition();
    const engine::Vector2 offset = snap - position;
    if (!m_Dragging && (offset.Length() > 0.001f || m_Velocity.Length() > 0.001f) && dt > 0.0f) {
        engine::Vector2 next = position;
        float* coords[2] = {&next.x, &next.y};
        float* speeds[2] = {&m_Velocity.x, &m_Velocity.y};
        const float targets[2] = {snap.x, snap.y};
        const float offsets[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            float speed = *speeds[axis];
            *coords[axis] = SmoothDamp(*coords[axis], targets[axis], speed, m_Elasticity, dt);
            const bool keep = m_MovementType == MovementType::Elastic && offsets[axis] != 0.0f;
            *speeds[axis] = keep ? speed : 0.0f;
        }
        if (m_Velocity.SqrLength() >= 1e-10f)
            SetContentPosition(next);
    }
    // While dragging, the velocity follows the measured speed smoothly, so the spring starts with
    // the pointer's momentum. At 60 frames a second t is about 0.17; from 0.1 s a frame upwards
    // the new value replaces the old.
    if (m_Dragging && m_Inertia && dt > 0.0f) {
        const engine::Vector2 fresh = (ContentPosition() - m_PrevPosition) * (1.0f / dt);
        const float t = std::clamp(dt * 10.0f, 0.0f, 1.0f);
        m_Velocity = m_Velocity + (fresh - m_Velocity) * t;
    }
    if (m_springBack && offset.Length() <= 1.0f && m_Velocity.Length() <= 1.0f) {
        // Cleared before the event, so a listener that calls SetSnapIndex can start a new spring
        // without having it wiped here.
        m_springBack = false;
        m_Velocity = {};
        SetContentPosition(snap);
        m_onSnap.Invoke(m_snapPosIndex);
    }
    // Taken last, so the next speed measurement covers just the movement since this point.
    m_PrevPosition = ContentPosition();
}

// Falls back to the carousel's own rectangle when no viewport is set. A result that is not finite
// is refused, since it would otherwise spread into the content position.
bool Carousel::ToViewportLocal(engine::Vector2 screen, engine::Vector2& local) const {
    const engine::ui::RectTransform* vp = m_Viewport.Get();
    if (!vp)
        vp = GetComponent<engine::ui::RectTransform>();
    if (!vp)
        return false;
    local = vp->ScreenToLocal(screen);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

// The press position settles the whole gesture: the later handlers read m_InsideTouchArea and do
// not test the zone again. Without a DragZone any press counts as inside.
void Carousel::OnInitializePotentialDrag(engine::ui::PointerEventData& data) {
    if (data.button != 0)
        return;
    const engine::ui::RectTransform* zone = DragZone.Get();
    if (zone && !zone->ContainsScreenPoint(data.pressPosition)) {
        m_InsideTouchArea = false;
        if (m_bubbleUp)
            engine::ui::PassToParent<engine::ui::IInitializePotentialDragHandler>(
                *this, [&](auto& h) { h.OnInitializePotentialDrag(data); });
        return;
    }
    m_InsideTouchArea = true;
    // A press takes the momentum out of a running spring.
    m_Velocity = {};
}

void Carousel::OnBeginDrag(engine::ui::PointerEventData& data) {
    if (data.button != 0 || !IsActiveAndEnabled() || !m_Content.Get() ||
        !m_Content->GetObject().ActiveInHierarchy())
        return;
    if (!m_InsideTouchArea) {
        if (m_bubbleUp)
            engine::ui::PassToParent<engine::ui::IBeginDragHandler>(
                *this, [&](auto& h) { h.OnBeginDrag(data); });
        return;
    }
    // If the point cannot be converted, m_Dragging stays false, and OnDrag and OnEndDrag then
    // ignore the gesture.
    engine::Vector2 local;
    if (ToViewportLocal(data.position, local))
        BeginDragAt(local);
}

void Carousel::OnDrag(engine::ui::PointerEventData& data) {
    if (data.button != 0)
        return;
    if (!m_InsideTouchArea) {
        if (m_bubbleUp)
            engine::ui::PassToParent<engine::ui::IDragHandler>(*this,
                                                               [&](auto& h) { h.OnDrag(data); });
        return;
    }
    if (!m_Dragging)
        return;
    engine::Vector2 local;
    if (ToViewportLocal(data.position, local))
        DragTo(local);
}

// Unlike OnBeginDrag, this does not ask whether the carousel is active, so a drag that has begun
// can still be closed after it is disabled.
void Carousel::OnEndDrag(engine::ui::PointerEventData& data) {
    if (data.button != 0)
        return;
    if (!m_InsideTouchArea) {
        if (m_bubbleUp)
            engine::ui::PassToParent<engine::ui::IEndDragHandler>(
                *this, [&](auto& h) { h.OnEndDrag(data); });
        return;
    }
    if (m_Dragging)
        EndDrag();
}

}  // namespace Ombrel::UI
