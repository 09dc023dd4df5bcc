// ui_system.cpp -- pointer event routing, hit testing and the layout pass.
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_group.h"

namespace engine::ui {

namespace {
// Just before the renderer, after every update and tween of the frame.
constexpr int kLayoutOrder = system_order::kRender - 10;
// After the input backend fills Input for the frame.
constexpr int kEventOrder = system_order::kInput + 10;
}  // namespace

// Turns the frame's pointer state into events on UI objects and runs the layout pass shortly
// before rendering. ProcessInput splits a gesture into Press, Move and Release, which share
// _pointer, _clickTarget and _pressed until the pointer comes up. Targets come from RaycastAll,
// which visits the canvases in CanvasesTopFirst order so that the topmost element gets the touch.
UiSystem::UiSystem(Scene& scene) : _scene(scene) {
    // Both hooks capture this, so the system must stay at the same address for as long as they are
    // connected.
    _inputHook = scene.AddSystem(FramePhase::BeforeUpdate, kEventOrder, "ui events",
                                 [this] { ProcessInput(); });
    _layoutHook = scene.AddSystem(FramePhase::AfterPostUpdate, kLayoutOrder, "ui layout",
                                  [this] { RunLayout(); });
}

std::vector<Canvas*> UiSystem::CanvasesTopFirst() const {
    // The reverse of drawing: canvases over every camera (no camera) are drawn last, the
    // others with their camera in depth order; within that by sorting order, then the
    // later-enabled canvas on top.
    const std::vector<CameraOverlay*>& drawn = RenderSystem::Of(_scene).Overlays();
    struct Ranked {
        Canvas* canvas;
        bool overCameras;
        float depth;
        int order;
        std::ptrdiff_t registered;
    };
    std::vector<Ranked> canvases;
    for (Canvas* c : _scene.FindObjectsOfType<Canvas>()) {
        if (!c->IsRootCanvas() || !c->IsActiveAndEnabled())
            continue;
        auto* raycaster = c->GetObject().GetComponent<GraphicRaycaster>();
        // A canvas without an active raycaster gets no rank at all; IsOverHigherCanvas relies on
        // that absence.
        if (raycaster == nullptr || !raycaster->IsActiveAndEnabled())
            continue;
        const Camera* camera = c->OverlayCamera();
        // Position in the overlay list is the last tie-breaker. A canvas not found there gets the
        // list's length, which puts it above its ties.
        auto at = std::find(drawn.begin(), drawn.end(), static_cast<CameraOverlay*>(c));
        // Canvases without a camera share depth 0, so among themselves the sorting order decides.
        canvases.push_back({c, camera == nullptr, camera != nullptr ? camera->depth : 0.0f,
                            c->sortingOrder, at - drawn.begin()});
    }
    // The keys are compared in turn, larger first. A canvas without a camera and with order 0
    // still comes before one on a camera with order 100.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Ranked& a, const Ranked& b) {
        if (a.overCameras != b.overCameras)
            return a.overCameras;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        if (a.order != b.order)
            return a.order > b.order;
        return a.registered > b.registered;
    });
    std::vector<Canvas*> topFirst;
    for (const Ranked& r : canvases)
        topFirst.push_back(r.canvas);
    return topFirst;
}

std::vector<RaycastHit> UiSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastHit> hits;
    for (Canvas* canvas : CanvasesTopFirst()) {
        std::vector<RaycastHit> inCanvas;
        canvas->Walk(
            [&](SceneObject& o, const UiNodeState& s) {
                if (!s.blocksRaycasts)
                    return;
                // What a mask hides must not take touches, even where the element's own rect
                // reaches past the mask.
                if (s.clipped && !s.clip.Contains(screen))
                    return;
                for (Graphic* g : o.GetComponents<Graphic>()) {
                    if (!g->IsEnabled() || !g->raycastTarget)
                        continue;
                    if (!g->Rect().ContainsScreenPoint(screen))
                        continue;
                    inCanvas.push_back({&o, g, canvas});
                    // One hit per object is enough; without the break an object with two graphics
                    // would be listed twice.
                    break;
                }
            },
            {});
        // The walk gathers hits in drawing order, so each canvas's share is reversed before it
        // joins the list. Across canvases the order is already top first.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());  // last drawn on top
    }
    return hits;
}

SceneObject* UiSystem::RaycastTop(Vector2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().object;
}

bool UiSystem::IsOverHigherCanvas(Vector2 screen, const SceneObject& reader) const {
    const std::vector<RaycastHit> hits = RaycastAll(screen);
    // With nothing hit the answer is false, even for a reader that belongs to no canvas.
    if (hits.empty())
        return false;
    const Canvas* own = nullptr;
    // Nested canvases are passed over, because both the ranking and the hits deal in root
    // canvases.
    for (const Transform* t = &reader.GetTransform(); t != nullptr; t = t->Parent()) {
        if (auto* c = t->GetObject().GetComponent<Canvas>(); c != nullptr && c->IsRootCanvas()) {
            own = c;
            break;
        }
    }
    if (own == nullptr)
        return true;  // the playfield lies under every canvas
    const Canvas* top = hits.front().canvas;
    if (top == own)
        return false;
    // A smaller index means closer to the viewer: a top canvas at 0 covers a reader's canvas at 2.
    // The top canvas is found here because RaycastAll draws on the same ranking.
    const std::vector<Canvas*> ranked = CanvasesTopFirst();
    const auto topAt = std::find(ranked.begin(), ranked.end(), top);
    const auto ownAt = std::find(ranked.begin(), ranked.end(), own);
    // A canvas that takes no touches (a view on its way out) is covered by anything.
    return ownAt == ranked.end() || topAt < ownAt;
}

void UiSystem::SetSelected(SceneObject* object) {
    // Only the handle changes; nothing is sent to the old or the new object.
    _selected = Handle<SceneObject>(object);
}

void UiSystem::ProcessInput() {
    if (_input == nullptr)
        return;
    Vector2 position = _input->PointerPosition();
    // The order lets a whole tap fit in one frame: Press sets _pressed, which opens the two checks
    // below. Move comes before Release so that the last stretch of a drag is delivered before it
    // ends.
    if (_input->PointerWentDown())
        Press(position);
    if (_pressed && (_input->PointerHeld() || _input->PointerReleased()))
        Move(position);
    if (_pressed && _input->PointerReleased())
        Release(position);
}

void UiSystem::Press(Vector2 position) {
    // Starts from fresh data so that nothing of the previous gesture, such as its drag state,
    // leaks into this one.
    _pointer = PointerEventData{};
    _pointer.position = position;
    _pointer.pressPosition = position;
    _pointer.eligibleForClick = true;
    _pressed = true;
    SceneObject* hit = RaycastTop(position);
    _pointer.pointerCurrent = hit;
    _pointer.rawPointerPress = hit;

    // Pressing anywhere else ends text editing.
    if (SceneObject* selected = _selected.Get(); selected != nullptr && selected != hit)
        _selected.Reset();

    // Runs after the old selection is dropped, so a handler that selects its own object here keeps
    // the selection.
    SceneObject* press = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(_pointer); });
    SceneObject* click = FindHandlerObject<IPointerClickHandler>(hit);
    // When nobody takes the press, the click handler's object stands in, so a drag begun elsewhere
    // can still be recognised in Move.
    _pointer.pointerPress = press != nullptr ? press : click;
    // Kept apart from pointerPress, which Move may clear in mid-gesture.
    _clickTarget = click;
    SceneObject* drag = FindHandlerObject<IDragHandler>(hit);
    _pointer.pointerDrag = drag;
    if (drag != nullptr) {
        // Sent on the press, before any movement; ScrollRect uses it to stop a glide under the
        // finger.
        ExecuteHierarchy<IInitializePotentialDragHandler>(
            drag,
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_pointer); });
    }
}

void UiSystem::Move(Vector2 position) {
    // Must come before the position is overwritten, or the delta would be zero.
    _pointer.delta = position - _pointer.position;
    _pointer.position = position;
    SceneObject* drag = _pointer.pointerDrag.Get();
    if (drag == nullptr)
        return;
    // Distance is taken from the press point, not the last position, so slow movement adds up:
    // with a threshold of 10, three moves of 4 in one direction start the drag.
    if (!_pointer.dragging &&
        Vector2::Distance(position, _pointer.pressPosition) >= dragThreshold) {
        _pointer.dragging = true;
        ExecuteHierarchy<IBeginDragHandler>(drag,
                                            [&](IBeginDragHandler& h) { h.OnBeginDrag(_pointer); });
        // A drag taken by someone other than the pressed element cancels its press.
        SceneObject* press = _pointer.pointerPress.Get();
        if (press != nullptr && press != drag) {
            ExecuteHierarchy<IPointerUpHandler>(
                press, [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
            // Cleared so that Release does not send this element a second OnPointerUp.
            _pointer.pointerPress.Reset();
        }
        // Once a drag starts, the gesture can no longer end in a click, even if the pointer
        // returns to where it went down.
        _pointer.eligibleForClick = false;
    }
    // The move that starts a drag also delivers its first OnDrag. Frames without movement send
    // nothing.
    if (_pointer.dragging && _pointer.delta.SqrLength() > 0.0f) {
        // Looked up again because the begin handlers have just run and may have destroyed the
        // object.
        if (SceneObject* d = _pointer.pointerDrag.Get()) {
            ExecuteHierarchy<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(_pointer); });
        }
    }
}

void UiSystem::Release(Vector2 position) {
    _pointer.position = position;
    _pressed = false;
    SceneObject* hit = RaycastTop(position);
    _pointer.pointerCurrent = hit;
    // The pressed element hears of the release wherever the pointer is now. Release always sends
    // up, then click, then end of drag.
    if (SceneObject* press = _pointer.pointerPress.Get()) {
        ExecuteHierarchy<IPointerUpHandler>(press,
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
    }
    SceneObject* clickTarget = _clickTarget.Get();
    // The handlers' objects are compared, not the objects hit, so going down and up on two
    // different hits still clicks if both lead to the same handler.
    if (_pointer.eligibleForClick && clickTarget != nullptr &&
        FindHandlerObject<IPointerClickHandler>(hit) == clickTarget) {
        _pointer.clickCount = 1;
        ExecuteHierarchy<IPointerClickHandler>(
            clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(_pointer); });
    }
    // Still set while the up handlers above run, so they can tell that this release ends a drag.
    // It is cleared only after OnEndDrag.
    if (_pointer.dragging) {
        if (SceneObject* d = _pointer.pointerDrag.Get()) {
            ExecuteHierarchy<IEndDragHandler>(d,
                                              [&](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
        }
    }
    _pointer.dragging = false;
    _pointer.pointerPress.Reset();
    _pointer.pointerDrag.Reset();
    _clickTarget.Reset();
}

void UiSystem::RunLayout() {
    // Parents before children, so nested groups see their final size.
    std::vector<LayoutGroup*> groups = _scene.FindObjectsOfType<LayoutGroup>();
    // Counts the ancestors: a root object has depth 0 and its child 1.
    auto depth = [](const Component* c) {
        int d = 0;
        for (const Transform* t = c->GetTransform().Parent(); t != nullptr; t = t->Parent())
            ++d;
        return d;
    };
    // Stable, so groups at equal depth keep the order in which they were found.
    std::stable_sort(groups.begin(), groups.end(),
                     [&](LayoutGroup* a, LayoutGroup* b) { return depth(a) < depth(b); });
    for (LayoutGroup* g : groups) {
        if (auto* fitter = g->GetObject().GetComponent<ContentSizeFitter>();
            fitter != nullptr && fitter->IsEnabled()) {
            if (auto* rt = g->GetObject().GetComponent<RectTransform>()) {
                // The fitted size has to be written before Layout runs, so that the children are
                // arranged in the final rect.
                Vector2 preferred = g->PreferredSize();
                // sizeDelta is the full size only while both anchors on that axis are together;
                // RectTransform::Size adds the parent's share when they are apart.
                if (fitter->fitHorizontal)
                    rt->sizeDelta.x = preferred.x;
                if (fitter->fitVertical)
                    rt->sizeDelta.y = preferred.y;
            }
        }
        g->Layout();
    }
}

}  // namespace engine::ui
