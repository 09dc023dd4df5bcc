// event_system.h -- pointer events for UI elements. A component receives an event by
// implementing its handler interface; the event goes to the first object, from the
// one hit upwards, that has a handler for it. Handlers that do not want an event
// pass it on to their parents with PassToParent (scrollers inside scrollers).
#pragma once

#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

namespace engine::ui {

struct PointerEventData {
    Vector2 position;                     // screen point now
    Vector2 delta;                        // since the last event
    Vector2 pressPosition;                // where the press started
    Handle<SceneObject> pointerPress;     // object that took the press
    Handle<SceneObject> rawPointerPress;  // object hit by the press
    Handle<SceneObject> pointerDrag;      // object receiving the drag
    Handle<SceneObject> pointerCurrent;   // object under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
    int button = 0;  // 0: the primary button (left mouse, a finger)
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// The first object from `start` upwards with an active, enabled H; null when none.
template <class H>
SceneObject* FindHandlerObject(SceneObject* start) {
    for (SceneObject* o = start; o != nullptr;) {
        if (o->ActiveInHierarchy()) {
            for (int i = 0; i < o->ComponentCount(); ++i) {
                Component* c = o->GetComponentAt(i);
                if (!c->IsDestroying() && c->IsActiveAndEnabled() &&
                    dynamic_cast<H*>(c) != nullptr) {
                    return o;
                }
            }
        }
        Transform* parent = o->GetTransform().Parent();
        o = parent != nullptr ? &parent->GetObject() : nullptr;
    }
    return nullptr;
}

// Calls `fn(H&)` on every active, enabled H of the first object from `start` upwards
// that has one. Returns that object, null when no object handled it.
template <class H, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* start, Fn&& fn) {
    SceneObject* target = FindHandlerObject<H>(start);
    if (target == nullptr)
        return nullptr;
    for (int i = 0; i < target->ComponentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        if (c->IsDestroying() || !c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<H*>(c))
            fn(*h);
    }
    return target;
}

// Hands an event on to the parents of `from` (the handler declines it).
template <class H, class Fn>
SceneObject* PassToParent(const Component& from, Fn&& fn) {
    Transform* parent = from.GetTransform().Parent();
    return parent != nullptr ? ExecuteHierarchy<H>(&parent->GetObject(), std::forward<Fn>(fn))
                             : nullptr;
}

}  // namespace engine::ui
