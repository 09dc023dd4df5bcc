// physics_scene.cpp -- the fixed-step hook: transforms to bodies, the step, bodies to
// transforms, then contacts to the objects' receivers.
#include "engine/physics/physics_scene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine::physics {

namespace {

// Project settings, like the layer names: set once at start.
CollisionMatrix& ProjectMatrix() {
    static CollisionMatrix matrix;
    return matrix;
}

}  // namespace

// Copied in, and read by the PhysicsScene constructor. A scene that already exists keeps its own
// copy; change that one through its SetCollisionMatrix.
void PhysicsScene::SetProjectCollisionMatrix(const CollisionMatrix& matrix) {
    ProjectMatrix() = matrix;
}

const CollisionMatrix& PhysicsScene::ProjectCollisionMatrix() {
    return ProjectMatrix();
}

// The step callback captures this. _fixedStep is declared last in the class, so it is destroyed
// before _world and the collider table that Step relies on.
PhysicsScene::PhysicsScene(Scene& scene)
    : _scene(scene),
      _fixedStep(scene.AddSystem(FramePhase::FixedStep, system_order::kPhysics, "physics",
                                 [this] { Step(_scene.GetTime().FixedDeltaTime()); })) {
    _world.SetCollisionMatrix(ProjectMatrix());
    _world.SetContactHandler([this](const ContactEvent& e) { Deliver(e); });
}

PhysicsScene::~PhysicsScene() {
    // Every component has gone by now: anything left is a leak worth hearing about.
    if (_world.BodyCount() > 0) {
        Log::Warning("PhysicsScene: " + std::to_string(_world.BodyCount()) +
                         " bodies were still alive when the scene ended",
                     "Physics");
    }
}

void PhysicsScene::SetGravity(Vector2 gravity) {
    _world.SetGravity(gravity);
}

void PhysicsScene::Register(Collider& collider) {
    // The table is indexed by the world's collider index and grows on demand: with 2 slots, index
    // 5 resizes it to 6 and leaves 2 to 4 null. A reused index overwrites its slot.
    std::uint32_t index = collider.Id().index;
    if (_colliders.size() <= index)
        _colliders.resize(index + 1, nullptr);
    _colliders[index] = &collider;
}

void PhysicsScene::Unregister(Collider& collider) {
    std::uint32_t index = collider.Id().index;
    // Clears the slot only while it still holds this collider, since the world hands freed indices
    // out again and another component may have registered there.
    if (index < _colliders.size() && _colliders[index] == &collider)
        _colliders[index] = nullptr;
}

Collider* PhysicsScene::FindCollider(ColliderId id) const {
    // Two checks against stale ids: the world must still know this generation, and the component
    // in the slot must carry the very same id. An id of generation 1 does not find a collider that
    // reused its index as generation 2.
    if (!_world.IsAlive(id) || id.index >= _colliders.size())
        return nullptr;
    Collider* c = _colliders[id.index];
    return c && c->Id() == id ? c : nullptr;
}

void PhysicsScene::Step(float dt) {
    // Simulate only records contacts. They go out last, once the transforms hold the new poses and
    // the world is unlocked, so a handler sees objects where they ended up and may create or
    // destroy bodies.
    SyncBeforeStep();
    _world.Simulate(dt);
    SyncAfterStep();
    _world.DispatchEvents();
}

void PhysicsScene::SyncBeforeStep() {
    _scene.ForEachComponent<RigidBody>([this](RigidBody& rb) {
        if (!rb._body.IsValid())
            return;
        Transform& t = rb.GetTransform();
        Vector2 position = t.Position().XY();
        float angle = t.EulerAngles().z;
        // Compares with the last values exchanged, not with the body, so a transform nobody
        // touched does not push an old pose back into the simulation.
        if (position == rb._syncedPosition && angle == rb._syncedAngle)
            return;
        // Moved by game code or a tween: kinematic bodies travel there during the
        // step (contacts on the way count); the others jump.
        if (rb._type == BodyType::Kinematic && rb._stepped) {
            // Before its first step a body has no earlier place to travel from, so until _stepped
            // is set it takes the jump below.
            _world.MoveTo(rb._body, position, angle);
        } else {
            _world.SetTransform(rb._body, position, angle);
        }
        // Stored now so SyncAfterStep does not write the transform again when the body lands
        // exactly where it was sent.
        rb._syncedPosition = position;
        rb._syncedAngle = angle;
    });
    _scene.ForEachComponent<Collider>([this](Collider& c) {
        if (!c._collider.IsValid())
            return;
        // Moved to another parent: it belongs to the nearest body from there.
        if (c.BodyChanged()) {
            c.Detach();
            c.Attach();
            if (!c._collider.IsValid())
                return;
        }
        int layer = c.GetObject().Layer();
        if (layer != c._layer) {
            _world.SetLayer(c._collider, layer);
            c._layer = layer;
        }
        if (!c._ownBody.IsValid()) {
            c.FollowPlacement();
            return;
        }
        Transform& t = c.GetTransform();
        Vector2 position = t.Position().XY();
        float angle = t.EulerAngles().z;
        if (position == c._syncedPosition && angle == c._syncedAngle)
            return;
        // A lone collider that moves becomes kinematic, so what it meets on the way
        // is found as for a tweened body.
        if (c._ownBodyStepped) {
            // MoveTo on a static body is a plain jump, so the type has to change first. Nothing
            // here turns it back.
            if (_world.GetType(c._ownBody) == BodyType::Static)
                _world.SetType(c._ownBody, BodyType::Kinematic);
            _world.MoveTo(c._ownBody, position, angle);
        } else {
            _world.SetTransform(c._ownBody, position, angle);
        }
        c._syncedPosition = position;
        c._syncedAngle = angle;
    });
}

void PhysicsScene::SyncAfterStep() {
    _scene.ForEachComponent<Collider>([](Collider& c) { c._ownBodyStepped = true; });
    _scene.ForEachComponent<RigidBody>([this](RigidBody& rb) {
        rb._stepped = true;
        if (!rb._body.IsValid() || rb._type == BodyType::Static)
            return;
        Vector2 position = _world.GetPosition(rb._body);
        // A projectile keeps the angle its transform last gave; using the synced value makes the
        // angle test below fail, so only the position is written.
        float angle =
            rb._type == BodyType::Projectile ? rb._syncedAngle : _world.GetAngle(rb._body);
        if (position == rb._syncedPosition && angle == rb._syncedAngle)
            return;
        Transform& t = rb.GetTransform();
        t.SetPosition({position.x, position.y, t.Position().z});
        if (angle != rb._syncedAngle) {
            Vector3 e = t.EulerAngles();
            t.SetEulerAngles({e.x, e.y, angle});
        }
        // Read back what the transform holds, so rounding is not taken for a move.
        rb._syncedPosition = t.Position().XY();
        rb._syncedAngle = t.EulerAngles().z;
    });
}

void PhysicsScene::Deliver(const ContactEvent& e) {
    Collider* self = FindCollider(e.collider);
    if (!self)
        return;
    // Handles rather than pointers: a handler may destroy components further down the list, and
    // Get is tested for null before each call.
    std::vector<Handle<Component>> receivers;
    auto collect = [&](SceneObject& object) {
        for (ContactReceiver* r : object.GetComponents<ContactReceiver>()) {
            if (auto* c = dynamic_cast<Component*>(r))
                receivers.emplace_back(c);
        }
    };
    collect(self->GetObject());
    // A collider on a child object also reports to its rigid body's object. The comparison keeps a
    // collider on the body's own object from calling its receivers twice.
    if (RigidBody* rb = self->AttachedRigidBody(); rb && &rb->GetObject() != &self->GetObject()) {
        collect(rb->GetObject());
    }
    for (const Handle<Component>& h : receivers) {
        Component* component = h.Get();
        // A handler before this one may have removed the receiver or the collider.
        self = FindCollider(e.collider);
        if (!self)
            return;
        if (!component || !component->IsActiveAndEnabled())
            continue;
        Collision c;
        c.collider = self;
        // Null when the other collider is gone, as in an exit caused by its removal, so receivers
        // must test it and otherRigidBody. otherLayer comes from the event and stays usable.
        c.otherCollider = FindCollider(e.otherCollider);
        c.otherRigidBody = c.otherCollider ? c.otherCollider->AttachedRigidBody() : nullptr;
        c.otherLayer = e.otherLayer;
        c.velocity = e.velocity;
        c.otherVelocity = e.otherVelocity;
        c.contactCount = e.pointCount;
        c.contacts = e.points;
        auto* receiver = dynamic_cast<ContactReceiver*>(component);
        switch (e.kind) {
            case ContactKind::CollisionEnter:
                receiver->OnCollisionEnter(c);
                break;
            case ContactKind::CollisionExit:
                receiver->OnCollisionExit(c);
                break;
            case ContactKind::TriggerEnter:
                receiver->OnTriggerEnter(c);
                break;
            case ContactKind::TriggerExit:
                receiver->OnTriggerExit(c);
                break;
        }
    }
}

}  // namespace engine::physics
