// collider.cpp -- placing a collider's shape on its body and keeping it there.
#include "engine/physics/collider.h"

#include "engine/physics/contact_receiver.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine::physics {
namespace {

// Moves a shape given in the collider object's space into its body's space.
void PlaceInBody(ColliderDef& def, Vector2 offset, Vector2 local, float angle) {
    def.offset = local + (offset + def.offset).Rotated(angle);
    def.angle += angle;
    for (Vector2& p : def.points)
        p = local + (offset + p).Rotated(angle);
}

RigidBody* NearestBody(Transform& from) {
    for (Transform* t = &from; t; t = t->Parent()) {
        for (RigidBody* rb : t->GetObject().GetComponents<RigidBody>()) {
            if (rb->IsActiveAndEnabled() && rb->Id().IsValid())
                return rb;
        }
    }
    return nullptr;
}

}  // namespace

SceneObject* Collision::OtherObject() const {
    return otherCollider ? &otherCollider->GetObject() : nullptr;
}

void Collider::Attach() {
    if (_collider.IsValid())
        return;
    _physics = &PhysicsScene::Of(GetObject().GetScene());
    PhysicsWorld& world = _physics->World();
    ColliderDef def = ShapeDef();
    def.isTrigger = _isTrigger;
    def.material = _material;
    def.layer = GetObject().Layer();
    def.userData = reinterpret_cast<std::uintptr_t>(this);
    Transform& t = GetTransform();
    Vector2 position = t.Position().XY();
    float angle = t.EulerAngles().z;
    BodyId body;
    if (RigidBody* rb = NearestBody(t)) {
        Transform& bt = rb->GetTransform();
        float bodyAngle = bt.EulerAngles().z;
        PlaceInBody(def, _offset, (position - bt.Position().XY()).Rotated(-bodyAngle),
                    angle - bodyAngle);
        body = rb->Id();
        _attached = rb;
    } else {
        BodyDef bd;
        bd.type = BodyType::Static;
        bd.position = position;
        bd.angle = angle;
        _ownBody = world.CreateBody(bd);
        body = _ownBody;
        PlaceInBody(def, _offset, {}, 0.0f);
        _syncedPosition = position;
        _syncedAngle = angle;
    }
    _collider = world.AddCollider(body, def);
    _layer = def.layer;
    if (!_collider.IsValid()) {
        world.DestroyBody(_ownBody);
        _ownBody = {};
        _attached.Reset();
        return;
    }
    _physics->Register(*this);
}

void Collider::Detach() {
    if (!_physics)
        return;
    if (_collider.IsValid())
        _physics->Unregister(*this);
    PhysicsWorld& world = _physics->World();
    world.RemoveCollider(_collider);
    world.DestroyBody(_ownBody);
    _collider = {};
    _ownBody = {};
    _attached.Reset();
}

void Collider::Rebuild() {
    if (!_collider.IsValid())
        return;
    Detach();
    Attach();
}

void Collider::OnEnable() {
    Attach();
}
void Collider::OnDisable() {
    Detach();
}
void Collider::OnDestroy() {
    Detach();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == _isTrigger)
        return;
    _isTrigger = trigger;
    Rebuild();
}

void Collider::SetOffset(Vector2 offset) {
    _offset = offset;
    Rebuild();
}

void Collider::SetMaterial(PhysicsMaterial material) {
    _material = material;
    Rebuild();
}

void CircleCollider::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

ColliderDef CircleCollider::ShapeDef() const {
    ColliderDef def;
    def.shape = ShapeType::Circle;
    def.radius = _radius;
    return def;
}

void BoxCollider::SetSize(Vector2 size) {
    _size = size;
    Rebuild();
}

ColliderDef BoxCollider::ShapeDef() const {
    ColliderDef def;
    def.shape = ShapeType::Box;
    def.size = _size;
    return def;
}

void EdgeCollider::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    Rebuild();
}

ColliderDef EdgeCollider::ShapeDef() const {
    ColliderDef def;
    def.shape = ShapeType::Edge;
    def.points = _points;
    return def;
}

void PolygonCollider::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    Rebuild();
}

ColliderDef PolygonCollider::ShapeDef() const {
    ColliderDef def;
    def.shape = ShapeType::Polygon;
    def.points = _points;
    return def;
}

}  // namespace engine::physics
