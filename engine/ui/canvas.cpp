// canvas.cpp -- canvas scale, tree walk and drawing.
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace engine::ui {

namespace {

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// `state` is passed by value, so what a group or mask changes reaches this object's subtree but
// not its siblings. `leave` gets the same state `enter` got.
void WalkNode(SceneObject& object, UiNodeState state,
              const std::function<void(SceneObject&, const UiNodeState&)>& enter,
              const std::function<void(SceneObject&, const UiNodeState&)>& leave) {
    // Skips the whole subtree and calls neither callback, which keeps `enter` and `leave` paired.
    if (!object.ActiveInHierarchy())
        return;
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->IsEnabled())
            continue;
        // Replaces what the ancestors gave instead of combining with it. Under a parent at alpha
        // 0.5, a group at 0.5 normally yields 0.25; with this flag it yields 0.5.
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha;
            state.interactable = g->interactable;
            state.blocksRaycasts = g->blocksRaycasts;
        } else {
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
    UiNodeState inner = state;
    if (auto* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->IsEnabled()) {
        if (auto* rt = object.GetComponent<RectTransform>()) {
            engine::Rect bounds = rt->ScreenBounds();
            // A nested mask can only shrink the clip it inherits. The result goes to `enter` as
            // well as the children, so a mask also clips graphics on its own object.
            inner.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
            inner.clipped = true;
        }
    }
    if (enter)
        enter(object, inner);
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        WalkNode(t.GetChild(i)->GetObject(), inner, enter, leave);
    if (leave)
        leave(object, inner);
}

}  // namespace

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (mode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 ||
        screen.y <= 0) {
        return 1.0f;
    }
    // Blending the logarithms makes halving and doubling cancel out. A 720 x 5920 screen against
    // 1440 x 2960 has ratios 0.5 and 2, logs -1 and 1; at match 0.5 the scale is 2^0 = 1, where a
    // plain average would give 1.25.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(mathf::LerpUnclamped(w, h, mathf::Clamp01(matchWidthOrHeight)));
}

void Canvas::Awake() {
    GetObject().GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (!IsRootCanvas())
        return;
    RenderSystem::Of(GetScene()).AddOverlay(this);
    _registered = true;
}

// Relies on the flag from OnEnable, not on IsRootCanvas(), because the canvas may have been given
// another parent since it registered.
void Canvas::OnDisable() {
    if (!_registered)
        return;
    RenderSystem::Of(GetScene()).RemoveOverlay(this);
    _registered = false;
}

// The search starts at the parent, so this canvas cannot find itself.
bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform().Parent();
    return parent == nullptr || parent->GetObject().GetComponentInParent<Canvas>() == nullptr;
}

Vector2 Canvas::ScreenSize() const {
    return RenderSystem::Of(GetScene()).ScreenSize();
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetObject().GetComponent<CanvasScaler>();
    return scaler != nullptr ? scaler->ScaleFor(ScreenSize()) : 1.0f;
}

Vector2 Canvas::CanvasSize() const {
    float k = ScaleFactor();
    Vector2 screen = ScreenSize();
    return k > 0 ? Vector2{screen.x / k, screen.y / k} : screen;
}

// Puts the canvas origin at the centre of the screen: (0, 0) maps to half the screen size, and
// offsets from it grow by the scale factor.
Affine2D Canvas::RootToScreen() const {
    float k = ScaleFactor();
    Vector2 screen = ScreenSize();
    return {k, 0, 0, k, screen.x * 0.5f, screen.y * 0.5f};
}

const Camera* Canvas::OverlayCamera() const {
    return renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

void Canvas::Walk(const std::function<void(SceneObject&, const UiNodeState&)>& enter,
                  const std::function<void(SceneObject&, const UiNodeState&)>& leave) const {
    WalkNode(GetObject(), UiNodeState{}, enter, leave);
}

void Canvas::DrawOverlay(Renderer& renderer, Vector2 screenSize) {
    // Holds one entry per object entered and not yet left, so that `leave` pops a clip exactly
    // where `enter` pushed one.
    std::vector<bool> pushed;
    Walk(
        [&](SceneObject& o, const UiNodeState& s) {
            bool clips = o.GetComponent<RectMask>() != nullptr && s.clipped;
            if (clips) {
                // Clips are kept with y up, the renderer wants y down. On a 100 high screen, a
                // clip at y 10 with height 20 has its top at 30, so it starts at pixel row 70.
                renderer.PushClip(
                    {s.clip.x, screenSize.y - s.clip.YMax(), s.clip.width, s.clip.height});
            }
            pushed.push_back(clips);
            // Must come after the push above, since `leave` pops an entry for this object too. The
            // children are still walked: a group below that ignores its parents can be visible
            // again.
            if (s.alpha <= 0.0f)
                return;
            UiDrawContext context{renderer, screenSize, s.alpha};
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (g->IsEnabled())
                    g->DrawGraphic(context);
            }
        },
        [&](SceneObject&, const UiNodeState&) {
            if (pushed.back())
                renderer.PopClip();
            pushed.pop_back();
        });
}

}  // namespace engine::ui
