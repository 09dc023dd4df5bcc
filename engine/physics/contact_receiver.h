// contact_receiver.h -- how components hear about contacts: implement ContactReceiver
// next to engine::Component, override the calls you need.
//
//   class Bullet : public engine::Component, public engine::physics::ContactReceiver {
//       void OnCollisionEnter(const engine::physics::Collision& c) override { ... }
//   };
//
// Calls arrive after the physics step, on every enabled receiver of the collider's
// object and, when the collider sits on a child of its body, of the body's object.
// Handlers may destroy objects, add bodies and change layers.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace engine {
class SceneObject;
}

namespace engine::physics {

class Collider;
class RigidBody;

// One side of a contact, valid during the call only.
struct Collision {
    Collider* collider = nullptr;       // the receiver's own collider
    Collider* otherCollider = nullptr;  // null in an exit once the other is gone
    RigidBody* otherRigidBody = nullptr;
    int otherLayer = 0;
    Vector2 velocity;                        // the receiver's body after the response
    Vector2 otherVelocity;                   // the other's
    int contactCount = 0;                    // 0 for exits and triggers
    std::array<ContactPoint, 2> contacts{};  // normals point from the other toward the receiver

    Vector2 RelativeVelocity() const { return velocity - otherVelocity; }
    // The other collider's object, or null when it is gone.
    SceneObject* OtherObject() const;
};

class ContactReceiver {
public:
    virtual ~ContactReceiver() = default;
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(const Collision&) {}
    virtual void OnTriggerExit(const Collision&) {}
};

}  // namespace engine::physics
