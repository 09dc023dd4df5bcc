// rect_transform.cpp -- anchor maths and the chain to the screen.
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// Places UI elements by chaining 2D affine maps from an element's local space up to the screen.
// Size comes from the parent's size and the anchors, LocalRect sets that size around the pivot,
// and LocalToParent adds the Transform's rotation and scale. LocalToScreen multiplies these maps
// up to the canvas, and corners, bounds and hit tests all build on it. No result is stored here,
// so each query climbs the chain again and sees the current fields.
Affine2D Affine2D::Then(const Affine2D& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A map squashed flat, such as one with a zero scale, cannot be undone. The all-zero result
    // sends every point to (0, 0) instead of dividing by almost nothing.
    if (std::fabs(det) < 1e-12f)
        return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone through the inverted matrix. With scale 2 and tx 10, ia is 0.5 and the
    // new tx is -5, so 30 goes back to 10.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2D::RotationDegrees() const {
    return std::atan2(b, a) * kRad2Deg;
}
Vector2 Affine2D::Scale() const {
    // Lengths of the two matrix columns, so the sign is lost: a mirrored axis with scale -1 reads
    // as 1.
    return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)};
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

RectTransform* RectTransform::ParentRect() const {
    if (GetObject().GetComponent<Canvas>() != nullptr)
        return nullptr;  // a canvas is a root
    Transform* parent = GetTransform().Parent();
    // Only the direct parent is looked at. A parent without a RectTransform ends the chain here,
    // even if one sits higher up.
    return parent != nullptr ? parent->GetObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetObject().GetComponentInParent<Canvas>();
}

Vector2 RectTransform::Size() const {
    if (const Canvas* canvas = GetObject().GetComponent<Canvas>())
        return canvas->CanvasSize();
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent != nullptr ? parent->Size() : Vector2{};
    // With anchors 0 and 1 in an 800 wide parent, a sizeDelta.x of -20 gives 780. With both
    // anchors together the parent drops out and sizeDelta is the size itself.
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    Vector2 size = Size();
    // A canvas is centred whatever its pivot field says, so a 1920 wide one runs from -960 to 960
    // and its children's anchors are measured from there.
    Vector2 p = GetObject().GetComponent<Canvas>() != nullptr ? Vector2{0.5f, 0.5f} : pivot;
    return {-p.x * size.x, -p.y * size.y, size.x, size.y};
}

Vector2 RectTransform::PivotInParent() const {
    RectTransform* parent = ParentRect();
    if (parent == nullptr)
        return anchoredPosition;
    Rect pr = parent->LocalRect();
    Vector2 minPoint{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vector2 maxPoint{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    // The pivot also picks the point between the anchors that the offset starts from. In a parent
    // running from -400 to 400 with anchors 0 and 1, pivot 0.25 and offset 10 give -400 + 200 + 10
    // = -190.
    return {minPoint.x + (maxPoint.x - minPoint.x) * pivot.x + anchoredPosition.x,
            minPoint.y + (maxPoint.y - minPoint.y) * pivot.y + anchoredPosition.y};
}

Affine2D RectTransform::LocalToParent() const {
    const Transform& t = GetTransform();
    Vector3 scale = t.LocalScale();
    float r = t.LocalEulerAngles().z * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Vector2 p = PivotInParent();
    // Scale applies before rotation. The translation is the anchored pivot point; the Transform's
    // own local position is not read.
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, p.x, p.y};
}

Affine2D RectTransform::LocalToScreen() const {
    if (const Canvas* canvas = GetObject().GetComponent<Canvas>())
        return canvas->RootToScreen();
    RectTransform* parent = ParentRect();
    if (parent == nullptr)
        return LocalToParent();
    // Then applies its argument first, so the point goes to the parent's space and from there to
    // the screen. Swapping the two would break every nested element.
    return parent->LocalToScreen().Then(LocalToParent());
}

void RectTransform::ScreenCorners(Vector2 out[4]) const {
    Rect r = LocalRect();
    Affine2D m = LocalToScreen();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.YMax()});
    out[2] = m.Apply({r.XMax(), r.YMax()});
    out[3] = m.Apply({r.XMax(), r.y});
}

Rect RectTransform::ScreenBounds() const {
    Vector2 c[4];
    ScreenCorners(c);
    Vector2 lo = c[0], hi = c[0];
    // All four corners are needed once the rect is turned: a 100 by 100 square at 45 degrees has a
    // box about 141 wide.
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    return LocalToScreen().Inverse().Apply(screen);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // Testing in local space keeps the hit area exact for turned elements, where ScreenBounds
    // would also take in the empty corners.
    return LocalRect().Contains(ScreenToLocal(screen));
}

}  // namespace engine::ui
