// collider.cpp -- placing a collider's shape on its body and keeping it there.
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/physics/contact_receiver.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine::physics {
namespace {

// Moves a shape given in the collider object's space into its body's space.
void PlaceInBody(ColliderDef& def, Vector2 offset, Vector2 local, float angle) {
    // The offset is added before turning, so it swings with the object: local (2, 0), offset (1,
    // 0) and an angle of 180 degrees give (1, 0).
    def.offset = local + (offset + def.offset).Rotated(angle);
    def.angle += angle;
    for (Vector2& p : def.points)
        p = local + (offset + p).Rotated(angle);
}

// Starts at the object itself, so its own body wins over a parent's. Bodies that are disabled or
// have no valid id yet are passed over, and null tells Attach to create a static body.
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

RigidBody* Collider::AttachedRigidBody() const {
    return _attached.Get();
}

ColliderDef Collider::PlacedDef() const {
    ColliderDef def = ShapeDef();
    def.isTrigger = _isTrigger;
    def.material = _material;
    def.layer = _layer;
    // The def carries this object's address as a number, which is meaningful only while the
    // collider lives; OnDisable and OnDestroy therefore both detach.
    def.userData = reinterpret_cast<std::uintptr_t>(this);
    // Uses the placement measured last, not the live transforms, so MeasurePlacement has to run
    // first whenever the object may have moved within its body.
    PlaceInBody(def, _offset, _inBodyPosition, _inBodyAngle);
    return def;
}

// Where this collider's object stands in its body's space (zero when it stands alone).
void Collider::MeasurePlacement(Vector2& position, float& angle) const {
    position = {};
    angle = 0.0f;
    RigidBody* rb = _attached.Get();
    // A body on the same object shares its transform, and a static body of its own is created at
    // the object's placement, so zero is right for both.
    if (!rb || &rb->GetObject() == &GetObject())
        return;
    const Transform& t = GetTransform();
    const Transform& bt = rb->GetTransform();
    float bodyAngle = bt.EulerAngles().z;
    // The world-space difference is turned back by the body's angle. With the body at (1, 1)
    // turned 180 degrees and the collider at (3, 1), (2, 0) becomes (-2, 0).
    position = (t.Position().XY() - bt.Position().XY()).Rotated(-bodyAngle);
    angle = t.EulerAngles().z - bodyAngle;
}

void Collider::Attach() {
    if (_collider.IsValid())
        return;
    _physics = &PhysicsScene::Of(GetObject().GetScene());
    PhysicsWorld& world = _physics->World();
    _layer = GetObject().Layer();
    Transform& t = GetTransform();
    BodyId body;
    if (RigidBody* rb = NearestBody(t)) {
        _attached = rb;
        body = rb->Id();
    } else {
        BodyDef bd;
        bd.type = BodyType::Static;
        bd.position = t.Position().XY();
        bd.angle = t.EulerAngles().z;
        _ownBody = world.CreateBody(bd);
        body = _ownBody;
        // Records where the body was just created as its last synced placement. The flag is
        // cleared too, because on a second Attach it may still be set from the previous body.
        _syncedPosition = bd.position;
        _syncedAngle = bd.angle;
        _ownBodyStepped = false;
    }
    // Has to follow the choice of _attached, which it reads, and precede PlacedDef, which uses its
    // results.
    MeasurePlacement(_inBodyPosition, _inBodyAngle);
    _collider = world.AddCollider(body, PlacedDef());
    // When the world refuses the shape, the static body and the attachment are undone. Reshape and
    // Rebuild then do nothing until another Attach, such as the one in OnEnable, succeeds.
    if (!_collider.IsValid()) {
        world.DestroyBody(_ownBody);
        _ownBody = {};
        _attached.Reset();
        return;
    }
    _physics->Register(*this);
}

bool Collider::BodyChanged() const {
    const RigidBody* attached = _attached.Get();
    // Re-parenting moves the object together with its own body, so the two cannot be parted.
    if (attached && &attached->GetObject() == &GetObject())
        return false;
    // Outside the attached body's subtree the walk below would never meet its stop, so this case
    // is settled first.
    if (attached && !GetTransform().IsChildOf(attached->GetTransform()))
        return true;
    // Only the parents between here and the attached body (or the root) matter.
    const Transform* stop = attached ? &attached->GetTransform() : nullptr;
    for (const Transform* t = &GetTransform(); t && t != stop; t = t->Parent()) {
        const RigidBody* rb = t->GetObject().GetComponent<RigidBody>();
        // A usable body met before the stop is nearer than the attached one, or is the first one
        // for a collider that stood alone.
        if (rb && rb->IsActiveAndEnabled() && rb->Id().IsValid())
            return true;
    }
    return false;
}

// While detached this does nothing; the setters have already stored their values, and the next
// Attach picks them up through PlacedDef.
void Collider::Reshape() {
    if (_collider.IsValid())
        _physics->World().SetShape(_collider, PlacedDef());
}

bool Collider::FollowPlacement() {
    // Colliders standing on their own static body are left out here, as they have no RigidBody to
    // be measured against.
    if (!_collider.IsValid() || !_attached.Get())
        return false;
    Vector2 position;
    float angle = 0.0f;
    MeasurePlacement(position, angle);
    constexpr float kMoved = 1e-5f;
    // The remainder folds whole turns away, so going from 359 to -1 degrees counts as no movement
    // and causes no reshape.
    if (Vector2::Distance(position, _inBodyPosition) <= kMoved &&
        std::fabs(std::remainder(angle - _inBodyAngle, 360.0f)) <= kMoved) {
        return false;
    }
    // Stored before Reshape, because PlacedDef builds the shape from these two fields.
    _inBodyPosition = position;
    _inBodyAngle = angle;
    Reshape();
    return true;
}

void Collider::Detach() {
    // Still null if the collider was never attached, for example when it is destroyed without
    // having been enabled.
    if (!_physics)
        return;
    // Unregisters while _collider still holds its id. A second Detach, as when OnDestroy follows
    // OnDisable, finds the id cleared and skips this.
    if (_collider.IsValid())
        _physics->Unregister(*this);
    PhysicsWorld& world = _physics->World();
    world.RemoveCollider(_collider);
    world.DestroyBody(_ownBody);
    _collider = {};
    _ownBody = {};
    _attached.Reset();
}

// Removes the collider and adds it again, so the nearest body, the layer and the placement are all
// read afresh and the id is replaced.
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
    // Unlike the other setters, this goes through a full rebuild rather than Reshape.
    Rebuild();
}

void Collider::SetOffset(Vector2 offset) {
    _offset = offset;
    Reshape();
}

void Collider::SetMaterial(PhysicsMaterial material) {
    _material = material;
    Reshape();
}

void CircleCollider::SetRadius(float radius) {
    _radius = radius;
    Reshape();
}

ColliderDef CircleCollider::ShapeDef() const {
    ColliderDef def;
    def.shape = ShapeType::Circle;
    def.radius = _radius;
    return def;
}

void BoxCollider::SetSize(Vector2 size) {
    _size = size;
    Reshape();
}

ColliderDef BoxCollider::ShapeDef() const {
    ColliderDef def;
    def.shape = ShapeType::Box;
    def.size = _size;
    return def;
}

void EdgeCollider::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    Reshape();
}

ColliderDef EdgeCollider::ShapeDef() const {
    ColliderDef def;
    def.shape = ShapeType::Edge;
    // The def gets a copy, so placing its points in the body leaves _points in the object's own
    // space.
    def.points = _points;
    return def;
}

void PolygonCollider::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    Reshape();
}

ColliderDef PolygonCollider::ShapeDef() const {
    ColliderDef def;
    def.shape = ShapeType::Polygon;
    def.points = _points;
    return def;
}

}  // namespace engine::physics
