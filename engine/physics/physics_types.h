// physics_types.h -- ids, definitions and event records of the 2D physics world.
// Units: world units, seconds, degrees. Layers are 0..31; masks have one bit per layer.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace engine::physics {

constexpr int kLayerCount = 32;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}

// Generational handles: a destroyed body or collider never answers to an old id.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no body
    constexpr bool IsValid() const { return generation != 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no collider
    constexpr bool IsValid() const { return generation != 0; }
    constexpr bool operator==(const ColliderId&) const = default;
};

enum class BodyType {
    Static,      // never moves
    Kinematic,   // moves by its velocity only; pushes dynamic bodies, is never pushed
    Dynamic,     // simulated by Box2D
    Projectile,  // swept by circle casts each step, mirrored at every solid contact
};

struct BodyDef {
    BodyType type = BodyType::Static;
    Vector2 position;
    float angle = 0.0f;  // degrees, counter-clockwise
    Vector2 velocity;
    float angularVelocity = 0.0f;  // degrees per second
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    bool fixedRotation = false;
    std::uintptr_t userData = 0;  // the owner's cookie, handed back in events
};

struct PhysicsMaterial {
    float bounciness = 0.0f;  // 1 = the normal velocity is mirrored
    float friction = 0.4f;
};

enum class ShapeType {
    Circle,   // radius around offset
    Box,      // size centred on offset, turned by angle
    Polygon,  // convex, 3..8 points in body space
    Edge,     // open chain of segments through points (walls)
};

struct ColliderDef {
    ShapeType shape = ShapeType::Circle;
    Vector2 offset;               // centre in body space (circle, box)
    float radius = 0.5f;          // circle
    Vector2 size{1.0f, 1.0f};     // box: full width and height
    float angle = 0.0f;           // box: degrees
    std::vector<Vector2> points;  // polygon and edge, body space
    bool isTrigger = false;
    int layer = 0;
    PhysicsMaterial material;
    float density = 1.0f;
    std::uintptr_t userData = 0;
};

enum class ContactKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

struct ContactPoint {
    Vector2 point;   // world position on the surface of the contact
    Vector2 normal;  // unit, from the other collider toward the receiver
};

// One side of a contact. Every contact is delivered twice, once per side, with
// `normal` oriented for the receiver. Velocities are taken after the response.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionEnter;
    BodyId body;
    ColliderId collider;
    BodyId otherBody;
    ColliderId otherCollider;
    std::uintptr_t bodyUserData = 0;
    std::uintptr_t colliderUserData = 0;
    std::uintptr_t otherBodyUserData = 0;
    std::uintptr_t otherColliderUserData = 0;
    int otherLayer = 0;
    int pointCount = 0;  // 0 for exits and triggers
    std::array<ContactPoint, 2> points{};
    Vector2 velocity;       // the receiver's
    Vector2 otherVelocity;  // the other body's
    Vector2 RelativeVelocity() const { return velocity - otherVelocity; }
};

struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;
    bool includeTriggers = false;
};

struct CastHit {
    Vector2 point;          // on the collider's surface
    Vector2 normal;         // unit, out of the collider toward the caster
    float distance = 0.0f;  // travelled by the circle's centre; 0 when started inside
    ColliderId collider;
    std::uintptr_t colliderUserData = 0;
    int layer = 0;
    bool startedInside = false;  // the circle overlapped the collider at the origin
};

}  // namespace engine::physics
