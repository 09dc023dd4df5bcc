// rigid_body.h -- a scene object's body in the physics world. The body follows the
// object's transform when something else moves it, and the transform follows the
// body after every physics step. Kinematic bodies moved by tweens are driven by
// velocity each step, so their contacts on the way are found.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

namespace engine::physics {

class PhysicsScene;

class RigidBody : public Component {
public:
    RigidBody() = default;
    explicit RigidBody(BodyType type) : _type(type) {}

    BodyType GetBodyType() const { return _type; }
    // A projectile cannot become another type (nor the other way): the body is rebuilt.
    void SetBodyType(BodyType type);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // Where the body stands (the transform catches up after each step).
    Vector2 Position() const;
    // Reaches `position` by the end of the next step, by velocity (kinematic bodies).
    void MovePosition(Vector2 position);

    BodyId Id() const { return _body; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    friend class Collider;
    void CreateBody();
    void ReattachColliders();

    BodyType _type = BodyType::Dynamic;
    float _gravityScale = 1.0f;
    Vector2 _velocity;  // kept while no body exists
    float _angularVelocity = 0.0f;
    BodyId _body;
    PhysicsScene* _physics = nullptr;  // the scene's extension outlives every component
    // The placement physics last wrote to (or read from) the transform: anything else
    // means someone moved the object.
    Vector2 _syncedPosition;
    float _syncedAngle = 0.0f;
    // Until its first step a body jumps to where its object is put (placed after
    // AddComponent); afterwards a kinematic body travels there.
    bool _stepped = false;
};

// The body of a fast bullet: swept by circle casts each step and mirrored at every
// solid contact; takes circle colliders only.
class ProjectileBody : public RigidBody {
public:
    ProjectileBody() : RigidBody(BodyType::Projectile) {}
};

}  // namespace engine::physics
