// collider.h -- shapes on scene objects: circle, box, edge chain, convex polygon.
// A collider belongs to the nearest enabled RigidBody on its object or above it;
// without one it gets a static body of its own that follows its transform. Its
// layer is its object's layer (a change counts from the next step). Sizes are in
// world units; object scale is not applied.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine::physics {

class PhysicsScene;
class RigidBody;

class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    PhysicsMaterial Material() const { return _material; }
    void SetMaterial(PhysicsMaterial material);
    // The body it belongs to, null when it stands alone (static).
    RigidBody* AttachedRigidBody() const;
    ColliderId Id() const { return _collider; }

protected:
    // The shape in the object's own space (offset and trigger flag are added).
    virtual ColliderDef ShapeDef() const = 0;
    // Shape setters call this: the live collider takes its new shape, keeping its
    // contacts.
    void Reshape();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    friend class RigidBody;
    void Attach();
    void Detach();
    void Rebuild();
    ColliderDef PlacedDef() const;
    void MeasurePlacement(Vector2& position, float& angle) const;
    // A collider on a child that moved against its body (a graphic's jump) follows
    // it; true when it did.
    bool FollowPlacement();
    // The nearest body is no longer the one it is on (its object was re-parented).
    bool BodyChanged() const;

    bool _isTrigger = false;
    Vector2 _offset;
    PhysicsMaterial _material;
    ColliderId _collider;
    BodyId _ownBody;  // the static body of a collider without a RigidBody
    Handle<RigidBody> _attached;
    PhysicsScene* _physics = nullptr;
    int _layer = 0;
    // Its object's placement in the body's space when the shape was last built.
    Vector2 _inBodyPosition;
    float _inBodyAngle = 0.0f;
    // The own body's last synced placement; it jumps there until it has been
    // stepped once, then travels there as a kinematic body.
    Vector2 _syncedPosition;
    float _syncedAngle = 0.0f;
    bool _ownBodyStepped = false;
};

class CircleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    ColliderDef ShapeDef() const override;

private:
    float _radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

protected:
    ColliderDef ShapeDef() const override;

private:
    Vector2 _size{1.0f, 1.0f};
};

// Open chain of two-sided segments (walls).
class EdgeCollider : public Collider {
public:
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    ColliderDef ShapeDef() const override;

private:
    std::vector<Vector2> _points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

// Convex, 3 to 8 points.
class PolygonCollider : public Collider {
public:
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    ColliderDef ShapeDef() const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine::physics
