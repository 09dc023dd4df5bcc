// transform.h -- placement of a scene object: local position / rotation / scale
// relative to its parent, the parent-child tree, and world placement.
//
// The world is 2D with depth: rotation about z drives the placement; x and y angles
// are kept and summed along the tree for tweens and data, but do not turn points.
// Every object has exactly one Transform, created with it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }
    // Euler angles in degrees; z is the turn in the 2D plane (counter-clockwise).
    Vector3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 degrees) { _localEuler = degrees; }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    // World scale, the product of the scales up the tree (exact without skew).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // World direction of the local x and y axes (unit length).
    Vector2 Right() const;
    Vector2 Up() const;

    Transform* Parent() const { return _parent; }
    // Re-parents (nullptr: to the root). With `keepWorld` the world placement stays and
    // the local one is recomputed; otherwise the local values stay. Refuses (and logs)
    // a parent that is this transform or below it.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    int ChildCount() const { return static_cast<int>(_children.size()); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name path ("Panel/Button"), nullptr when missing.
    Transform* Find(std::string_view path) const;

private:
    friend class Scene;
    friend class SceneObject;
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
        float tx = 0, ty = 0;
        Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        Affine Then(const Affine& local) const;  // this * local
        Affine Inverse() const;
    };
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    float WorldZ() const;

    Vector3 _localPosition;
    Vector3 _localEuler;
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace engine
