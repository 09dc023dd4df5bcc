// rigid_body.cpp -- body lifetime follows the component: created when enabled,
// destroyed when disabled or destroyed; its colliders move with it.
#include "engine/physics/rigid_body.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine::physics {

// Does nothing while a body is live, so repeated calls cannot leak one. The pose comes from the
// transform (x, y and the z angle only), while the velocities come from the fields, which hold
// whatever was set without a body or saved by OnDisable.
void RigidBody::CreateBody() {
    if (_body.IsValid())
        return;
    _physics = &PhysicsScene::Of(GetObject().GetScene());
    Transform& t = GetTransform();
    BodyDef def;
    def.type = _type;
    def.position = t.Position().XY();
    def.angle = t.EulerAngles().z;
    def.velocity = _velocity;
    def.angularVelocity = _angularVelocity;
    def.gravityScale = _gravityScale;
    def.userData = reinterpret_cast<std::uintptr_t>(this);
    _body = _physics->World().CreateBody(def);
    _syncedPosition = def.position;
    _syncedAngle = def.angle;
    _stepped = false;
}

// Every collider at or below this object picks its nearest body again.
void RigidBody::ReattachColliders() {
    for (Collider* c : GetObject().GetComponentsInChildren<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroying() || c->GetObject().IsDestroying())
            continue;
        // Detaching first drops the link to the body chosen earlier, so a collider is never
        // registered on two bodies.
        c->Detach();
        c->Attach();
    }
}

void RigidBody::OnEnable() {
    // The body must exist before the colliders search, or they could not pick it.
    CreateBody();
    ReattachColliders();
}

// Without a body this returns at once, which lets OnDestroy call it again after a normal disable.
void RigidBody::OnDisable() {
    if (!_body.IsValid())
        return;
    PhysicsWorld& world = _physics->World();
    // Read before DestroyBody, since a dead id reads zero; the next CreateBody starts from these
    // values.
    _velocity = world.GetVelocity(_body);
    _angularVelocity = world.GetAngularVelocity(_body);
    std::vector<Collider*> attached;
    for (Collider* c : GetObject().GetComponentsInChildren<Collider>(true)) {
        if (c->AttachedRigidBody() == this) {
            c->Detach();
            attached.push_back(c);
        }
    }
    world.DestroyBody(_body);
    // Cleared before the colliders attach again, so this component no longer offers a body to
    // them.
    _body = {};
    // Colliders staying on stand on their own (or on a body further up).
    for (Collider* c : attached) {
        if (c->IsActiveAndEnabled() && !c->IsDestroying() && !c->GetObject().IsDestroying())
            c->Attach();
    }
}

void RigidBody::OnDestroy() {
    OnDisable();
}

// The world cannot switch a body to or from Projectile, so that change destroys and recreates it.
// Dynamic to Kinematic keeps the BodyId; Dynamic to Projectile yields a new one, with velocities
// carried over and the pose taken from the transform.
void RigidBody::SetBodyType(BodyType type) {
    if (type == _type)
        return;
    bool rebuild = _type == BodyType::Projectile || type == BodyType::Projectile;
    if (_body.IsValid() && !rebuild) {
        _physics->World().SetType(_body, type);
        _type = type;
        return;
    }
    bool live = _body.IsValid();
    if (live)
        OnDisable();
    // Must sit between the two calls, because CreateBody reads _type.
    _type = type;
    if (live)
        OnEnable();
}

// The step changes a live body's velocity without updating _velocity, so the world is asked first.
Vector2 RigidBody::Velocity() const {
    return _body.IsValid() ? _physics->World().GetVelocity(_body) : _velocity;
}

void RigidBody::SetVelocity(Vector2 velocity) {
    _velocity = velocity;
    if (_body.IsValid())
        _physics->World().SetVelocity(_body, velocity);
}

float RigidBody::AngularVelocity() const {
    return _body.IsValid() ? _physics->World().GetAngularVelocity(_body) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (_body.IsValid())
        _physics->World().SetAngularVelocity(_body, degreesPerSecond);
}

void RigidBody::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body.IsValid())
        _physics->World().SetGravityScale(_body, scale);
}

Vector2 RigidBody::Position() const {
    return _body.IsValid() ? _physics->World().GetPosition(_body) : GetTransform().Position().XY();
}

// Without a body the transform jumps at once, keeping its z. With one, the position is reached
// during the next step, and passing the current angle as the target adds no turn.
void RigidBody::MovePosition(Vector2 position) {
    if (!_body.IsValid()) {
        Vector3 p = GetTransform().Position();
        GetTransform().SetPosition({position.x, position.y, p.z});
        return;
    }
    _physics->World().MoveTo(_body, position, _physics->World().GetAngle(_body));
}

}  // namespace engine::physics
