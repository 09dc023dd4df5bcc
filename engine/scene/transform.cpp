// transform.cpp -- world placement and the parent-child tree.
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace engine {

// Computes world placement on demand from stored local values: each world query walks the _parent
// chain and nothing is cached, so a changed ancestor shows at the next call. World setters go the
// other way, taking the parent's world values back out before storing. The tree is held on two
// sides, _parent in the child and _children in the parent (or the scene's root list), and
// SetParent changes both together. The sibling methods reorder whichever of those two lists holds
// the transform.
Transform::Affine Transform::Affine::Then(const Affine& l) const {
    Affine r;
    r.a = a * l.a + c * l.b;
    r.b = b * l.a + d * l.b;
    r.c = a * l.c + c * l.d;
    r.d = b * l.c + d * l.d;
    r.tx = a * l.tx + c * l.ty + tx;
    r.ty = b * l.tx + d * l.ty + ty;
    return r;
}

// Inverts the 2x2 part through its determinant, then sends the negated translation through that
// result. For scale 2 and tx 10, det is 4, r.a is 0.5 and r.tx is -5, so 14 maps back to 2.
Transform::Affine Transform::Affine::Inverse() const {
    Affine r;
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f)
        return r;  // a zero scale has no inverse: identity
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Reads the already inverted r.a to r.d, so these two lines must follow the four above.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Scales first, then rotates, then moves. With z = 90 and scale (2, 3) the columns are about (0,
// 2) and (-3, 0), so the point (1, 0) lands at (0, 2) plus the position.
Transform::Affine Transform::LocalMatrix() const {
    float rad = _localEuler.z * kDeg2Rad;
    float cs = std::cos(rad);
    float sn = std::sin(rad);
    Affine m;
    m.a = cs * _localScale.x;
    m.b = sn * _localScale.x;
    m.c = -sn * _localScale.y;
    m.d = cs * _localScale.y;
    m.tx = _localPosition.x;
    m.ty = _localPosition.y;
    return m;
}

// Each ancestor goes on the left of what is built so far, because Then applies its argument first.
// Swapping the two would apply the parent before the child.
Transform::Affine Transform::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const Transform* p = _parent; p; p = p->_parent)
        m = p->LocalMatrix().Then(m);
    return m;
}

// Depth is a plain sum up the tree; neither scale nor rotation touches it.
float Transform::WorldZ() const {
    float z = _localPosition.z;
    for (const Transform* p = _parent; p; p = p->_parent)
        z += p->_localPosition.z;
    return z;
}

// The local position is already in the parent's space, so the parent's matrix is used and this
// transform's own turn and scale play no part.
Vector3 Transform::Position() const {
    if (!_parent)
        return _localPosition;
    Vector2 p = _parent->WorldMatrix().Apply(_localPosition.XY());
    return {p.x, p.y, WorldZ()};
}

// Reverses Position. Under a parent at (10, 0, 1) with scale 2 and no turn, world (14, 0, 5) is
// stored as (2, 0, 4).
void Transform::SetPosition(Vector3 position) {
    if (!_parent) {
        _localPosition = position;
        return;
    }
    Vector2 local = _parent->WorldMatrix().Inverse().Apply(position.XY());
    _localPosition = {local.x, local.y, position.z - _parent->WorldZ()};
}

// Angles add per axis and are not wrapped: 350 under a parent at 20 gives 370.
Vector3 Transform::EulerAngles() const {
    Vector3 e = _localEuler;
    for (const Transform* p = _parent; p; p = p->_parent)
        e += p->_localEuler;
    return e;
}

void Transform::SetEulerAngles(Vector3 degrees) {
    _localEuler = _parent ? degrees - _parent->EulerAngles() : degrees;
}

Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent)
        s = Vector3::Scale(s, p->_localScale);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 p = WorldMatrix().Apply(local.XY());
    return {p.x, p.y, WorldZ() + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector2 p = WorldMatrix().Inverse().Apply(world.XY());
    return {p.x, p.y, world.z - WorldZ()};
}

// Built from the summed z angle and not from the matrix, so scale cannot change the length.
Vector2 Transform::Right() const {
    return Vector2{1.0f, 0.0f}.Rotated(EulerAngles().z);
}
Vector2 Transform::Up() const {
    return Vector2{0.0f, 1.0f}.Rotated(EulerAngles().z);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent)
        return;
    // A cycle would make the parent walks above run forever.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: \"" + GetObject().Name() +
                   "\" cannot become a child of itself or its descendant");
        return;
    }
    if (parent && &parent->GetScene() != &GetScene()) {
        Log::Error("SetParent: \"" + GetObject().Name() +
                   "\" and its new parent live in different scenes");
        return;
    }
    // World values must be read while the old parent is still linked.
    Vector3 worldPosition = Position();
    Vector3 worldEuler = EulerAngles();
    Vector3 worldScale = LossyScale();
    Scene& scene = GetScene();
    if (_parent) {
        auto& siblings = _parent->_children;
        // Relies on a child being listed in its parent's _children; erase needs a valid iterator.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        scene.UnlinkRoot(*this);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    } else {
        scene.LinkRoot(*this);
    }
    if (keepWorld) {
        // These setters read _parent, so they must run after the new link is in place.
        SetPosition(worldPosition);
        SetEulerAngles(worldEuler);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 becomes 3; under a parent scale near zero the
        // world value is stored undivided.
        auto divide = [](float v, float by) { return std::fabs(by) > 1e-12f ? v / by : v; };
        _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }
    if (!GetObject()._removing) {
        scene.RefreshActive(GetObject(), parent ? parent->GetObject().ActiveInHierarchy() : true);
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        const auto& roots = GetScene()._roots;
        return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts places after this transform is taken out: in A, B, C, moving A to 1 gives B, A,
// C.
void Transform::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : GetScene()._roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end())
        return;
    siblings.erase(it);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// The size still counts this transform, so it is one too high once it is erased; the clamp in
// SetSiblingIndex brings it to the end.
void Transform::SetAsLastSibling() {
    SetSiblingIndex(
        static_cast<int>(_parent ? _parent->_children.size() : GetScene()._roots.size()));
}

// Takes the first child matching each name and does not go back to try a later one of the same
// name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (child->GetObject().Name() == name) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
