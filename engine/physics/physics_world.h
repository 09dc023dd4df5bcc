// physics_world.h -- the 2D physics world on Box2D: bodies, colliders, layers, the
// projectile sweep, swept triggers, queries and the after-step event dispatch.
//
// Box2D simulates static, kinematic and dynamic bodies. Projectile bodies (bullets)
// are not Box2D bodies: each step their circle is swept along its velocity by
// circle casts and mirrored at every solid contact, so they never tunnel and cost
// little at any speed. Triggers are found by our own swept overlap tests (Box2D
// sensors miss fast bodies, report late and ignore kinematic/static pairs).
//
// Events are recorded during the step and handed to the contact handler after it,
// in this order: collision enters, collision exits, trigger enters, trigger exits.
// The handler may create and destroy bodies, add colliders and change layers; the
// world is never changed while it is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/core/math.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/debug_lines.h"
#include "engine/physics/physics_types.h"

namespace engine::physics {

struct WorldDef {
    Vector2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    // A projectile bouncing in a tight corner stops for the rest of the step after
    // this many contacts rather than looping.
    int maxProjectileContactsPerStep = 8;
    CollisionMatrix matrix;
};

using ContactHandler = std::function<void(const ContactEvent&)>;

class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Layers
    void SetCollisionMatrix(const CollisionMatrix& matrix);
    const CollisionMatrix& GetCollisionMatrix() const;
    void SetGravity(Vector2 gravity);

    // --- Bodies. Every call is null-safe: a dead id does nothing and reads zero.
    BodyId CreateBody(const BodyDef& def);
    // Its colliders go with it; partners still touching get their exit events.
    void DestroyBody(BodyId body);
    bool IsAlive(BodyId body) const;
    BodyType GetType(BodyId body) const;
    // Static, kinematic and dynamic switch freely; a projectile stays a projectile.
    void SetType(BodyId body, BodyType type);
    // A disabled body takes no part in the step, contacts or queries.
    void SetEnabled(BodyId body, bool enabled);
    bool IsEnabled(BodyId body) const;

    Vector2 GetPosition(BodyId body) const;
    float GetAngle(BodyId body) const;  // degrees
    // Teleports: no sweep, no contacts on the way.
    void SetTransform(BodyId body, Vector2 position, float angle);
    // Kinematic (or any moving) body: reach `position` and `angle` at the end of the
    // next step by velocity, so contacts on the way are found. The velocity set
    // before is restored after that step.
    void MoveTo(BodyId body, Vector2 position, float angle);
    Vector2 GetVelocity(BodyId body) const;
    void SetVelocity(BodyId body, Vector2 velocity);
    float GetAngularVelocity(BodyId body) const;  // degrees per second
    void SetAngularVelocity(BodyId body, float degreesPerSecond);
    float GetGravityScale(BodyId body) const;
    void SetGravityScale(BodyId body, float scale);
    std::uintptr_t GetUserData(BodyId body) const;

    // --- Colliders. Bad shapes are refused with an error and an invalid id.
    // Projectiles take circle colliders only.
    ColliderId AddCollider(BodyId body, const ColliderDef& def);
    void RemoveCollider(ColliderId collider);
    // New shape, offset, material or density for a live collider; its id, layer,
    // trigger flag and current contacts stay (a contact that no longer touches
    // ends after the next step). A bad shape is refused and the old one kept.
    void SetShape(ColliderId collider, const ColliderDef& def);
    bool IsAlive(ColliderId collider) const;
    BodyId GetBody(ColliderId collider) const;
    // Takes effect from the next step; contacts that no longer apply end then.
    void SetLayer(ColliderId collider, int layer);
    int GetLayer(ColliderId collider) const;
    bool IsTrigger(ColliderId collider) const;
    std::uintptr_t GetUserData(ColliderId collider) const;

    // --- Stepping. `dt` in seconds of game time; dt <= 0 does nothing.
    // Step = Simulate + DispatchEvents; owners that sync transforms in between call
    // the two halves themselves.
    void Step(float dt);
    void Simulate(float dt);
    // Hands the events recorded since the last dispatch to the contact handler.
    void DispatchEvents();
    void SetContactHandler(ContactHandler handler);
    // True while the step runs (Box2D, the sweep, the trigger pass).
    bool IsLocked() const;

    // --- Queries (triggers skipped unless the filter asks for them).
    // Circle of `radius` cast from `origin` along `direction` up to `distance` (or
    // kUnlimitedDistance). Writes the nearest hits first into `hits`; returns how
    // many. A collider the circle already overlaps at the origin is a hit at
    // distance 0, marked startedInside, with the normal against the direction.
    int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                   const QueryFilter& filter, std::span<CastHit> hits) const;
    // Colliders overlapping the circle, nearest first; returns how many were written.
    int OverlapCircle(Vector2 center, float radius, const QueryFilter& filter,
                      std::span<ColliderId> results) const;

    // --- Development drawing. While enabled, casts are remembered until DrawDebug.
    void SetDebugDrawEnabled(bool enabled);
    bool IsDebugDrawEnabled() const;
    // Appends collider outlines and the casts since the last call.
    void DrawDebug(DebugLines& out);

    // --- Book-keeping (leak checks in tests and at shutdown).
    int BodyCount() const;
    int ColliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::physics
