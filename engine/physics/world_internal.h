// world_internal.h -- the physics world's records and private helpers. Only the
// physics module and its tests include this.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::physics {

// Box2D's polygons carry a skin of this radius around their vertices.
constexpr float kPolygonSkin = b2_polygonRadius;
// Two shapes closer than this count as touching (the cast's own tolerance).
constexpr float kTouchTolerance = b2_linearSlop;
// Guard against normalising near-zero vectors.
constexpr float kTinyLength = 1e-6f;

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

struct ColliderRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    std::uint32_t body = 0;  // index into Impl::bodies
    ShapeType shape = ShapeType::Circle;
    bool isTrigger = false;
    int layer = 0;
    PhysicsMaterial material;
    std::uintptr_t userData = 0;
    std::vector<b2Fixture*> fixtures;  // Box2D bodies: one per convex piece
    b2CircleShape circle;              // projectile bodies: the swept circle (offset in m_p)
    std::vector<ColliderId> partners;  // trigger pairs currently overlapping
    bool dirty = true;                 // created, moved by hand or re-layered since the last step
};

struct BodyRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    BodyType type = BodyType::Static;
    bool enabled = true;
    b2Body* b2 = nullptr;  // null for projectiles
    std::uintptr_t userData = 0;
    std::vector<std::uint32_t> colliders;
    // Projectile state (Box2D keeps its own for the other types).
    Vector2 position;
    Vector2 velocity;
    float angle = 0.0f;  // radians
    float gravityScale = 1.0f;
    // Where the body stood when the step began: moving bodies are swept from here.
    Vector2 prevPosition;
    float prevAngle = 0.0f;
    bool hasTarget = false;
    Vector2 target;
    float targetAngle = 0.0f;
    Vector2 savedVelocity;
    float savedAngularVelocity = 0.0f;
    bool dirty = true;
    // How the body really moved over the step just taken (a kinematic body driven to
    // a target has its own velocity restored afterwards).
    Vector2 stepVelocity;
};

struct RecordedContact {
    ContactKind kind = ContactKind::CollisionEnter;
    ColliderId a;
    ColliderId b;
    BodyId bodyA;
    BodyId bodyB;
    std::uintptr_t userBodyA = 0;
    std::uintptr_t userBodyB = 0;
    std::uintptr_t userColliderA = 0;
    std::uintptr_t userColliderB = 0;
    int layerA = 0;
    int layerB = 0;
    int pointCount = 0;
    std::array<Vector2, 2> points{};
    Vector2 normal;  // from A toward B
    Vector2 velocityA;
    Vector2 velocityB;
    bool velocitiesPending = false;  // Box2D enters: read after the step
};

// A collider's convex piece placed in the world.
struct PlacedShape {
    const b2Shape* shape = nullptr;
    int child = 0;
    b2Transform xf;
};

// Surface distance of two placed shapes (negative when they overlap) and their
// closest core points (a circle's core is its centre).
struct Gap {
    float gap = 0.0f;
    b2Vec2 pointA;
    b2Vec2 pointB;
    float coreDistance = 0.0f;  // 0 when the cores overlap (deep inside)
};
Gap MeasureGap(const PlacedShape& a, const PlacedShape& b);
// A circle's radius; polygons and edges have their exact outline as the core.
float OwnRadius(const b2Shape* shape);

struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter {
    explicit Impl(const WorldDef& def);
    ~Impl() override;

    // Box2D callbacks: record only.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    BodyRecord* Body(BodyId id);
    const BodyRecord* Body(BodyId id) const;
    ColliderRecord* Collider(ColliderId id);
    const ColliderRecord* Collider(ColliderId id) const;
    BodyId BodyIdOf(std::uint32_t index) const { return {index, bodies[index].generation}; }
    ColliderId ColliderIdOf(std::uint32_t index) const {
        return {index, colliders[index].generation};
    }
    bool RefuseWhileLocked(const char* what) const;

    Vector2 BodyPosition(const BodyRecord& b) const;
    float BodyAngle(const BodyRecord& b) const;
    Vector2 BodyVelocity(const BodyRecord& b) const;
    // The body's transform at `t` in [0, 1] of the step just taken.
    b2Transform BodyTransformAt(const BodyRecord& b, float t) const;
    bool ColliderActive(const ColliderRecord& c) const;

    void DestroyColliderRecord(std::uint32_t index);
    // Creates the Box2D fixtures of collider `index` (nothing for projectiles).
    void BuildFixtures(std::uint32_t index, const ColliderDef& def);
    // A solid pair whose contact Box2D ended only because a collider was reshaped.
    bool TakeReshapedPair(std::uint32_t a, std::uint32_t b);
    void EndPartners(std::uint32_t index);
    void RemovePartner(ColliderRecord& c, ColliderId partner);
    static bool HasPartner(const ColliderRecord& c, ColliderId partner);

    RecordedContact MakeRecord(ContactKind kind, std::uint32_t a, std::uint32_t b) const;
    void RecordTrigger(ContactKind kind, std::uint32_t a, std::uint32_t b);

    // Step passes (projectile_sweep.cpp, trigger_pass.cpp).
    void SweepProjectile(std::uint32_t bodyIndex, float dt);
    void TriggerPass();
    // Turns one trigger pair's overlap before/after the step into enter and exit events.
    void ApplyPairState(std::uint32_t a, std::uint32_t b, bool before, bool overlapsNow,
                        bool crossed);
    void Dispatch();

    // Shape helpers (world_queries.cpp).
    void PlaceCollider(const ColliderRecord& c, const b2Transform& bodyXf,
                       std::vector<PlacedShape>& out) const;
    b2AABB ColliderAabb(const ColliderRecord& c, const b2Transform& bodyXf) const;
    // Exact outlines overlap (queries).
    static bool Overlap(const PlacedShape& a, const PlacedShape& b);
    // Overlap as triggers judge it: within Box2D's polygon skin counts.
    static bool TriggerOverlap(const PlacedShape& a, const PlacedShape& b);
    // Does B, moved by `translation`, touch A on the way (or at the start)?
    static bool SweepTouches(const PlacedShape& a, const PlacedShape& b, b2Vec2 translation);
    b2AABB WorldBounds() const;
    // Unique indices of live colliders whose fixtures touch `box`, ascending.
    void QueryColliders(const b2AABB& box, std::vector<std::uint32_t>& out) const;

    WorldDef def;
    std::unique_ptr<b2World> world;
    std::vector<BodyRecord> bodies;
    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeBodies;
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::uint32_t> projectiles;  // creation order
    int bodyCount = 0;
    int colliderCount = 0;

    ContactHandler handler;
    std::vector<RecordedContact> pending;
    std::vector<RecordedContact> dispatching;
    bool locked = false;
    bool inDispatch = false;
    // While a collider's fixtures are replaced: its Box2D contacts are held here and
    // only reported as exits when the new shape no longer touches after the next step.
    std::uint32_t reshaping = UINT32_MAX;
    std::vector<std::pair<ColliderId, ColliderId>> reshapedPairs;
    float stepDt = 0.0f;
    float maxDisplacement = 0.0f;  // of any Box2D body over the step just taken

    bool debugEnabled = false;
    struct DebugCast {
        Vector2 origin;
        Vector2 end;
        float radius = 0.0f;
        std::vector<Vector2> hitPoints;
    };
    mutable std::vector<DebugCast> debugCasts;

    // Scratch buffers kept between steps to avoid allocation.
    mutable std::vector<std::uint32_t> scratchFixtures;
    mutable std::vector<PlacedShape> scratchShapesA;
    mutable std::vector<PlacedShape> scratchShapesB;
    mutable std::vector<CastHit> scratchHits;
    std::vector<std::uint32_t> scratchCandidates;
    std::vector<Vector2> pathPoints;  // a projectile's centre at each contact of the step
    std::vector<float> pathTimes;     // and when, as a fraction of the step
};

}  // namespace engine::physics
