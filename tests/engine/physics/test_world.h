// test_world.h -- small helpers shared by the physics tests: a world with the
// game's layer table, shape makers and an event recorder.
#pragma once

#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::physics::testing {

// The layer numbers the game uses, repeated here as plain test data.
constexpr int kDefault = 0;
constexpr int kLevel = 8;
constexpr int kPiece = 9;
constexpr int kBullet = 10;
constexpr int kWall = 11;
constexpr int kSniperBullet = 12;
constexpr int kShield = 14;

// At 80 units/s a body covers 1.6 units in one step, more than the size of most boxes in these
// tests, so fast bullets need swept checks.
constexpr float kStep = 1.0f / 50.0f;
constexpr float kBulletRadius = 0.12f;

// Layers meet only if their pair is listed. A sniper bullet has no pair with kPiece and so flies
// through pieces, and kBullet has none with kSniperBullet, which the layer change tests use to end
// a contact.
inline CollisionMatrix GameMatrix() {
    return CollisionMatrix::FromPairs({{kBullet, kLevel},
                                       {kBullet, kPiece},
                                       {kBullet, kShield},
                                       {kBullet, kWall},
                                       {kSniperBullet, kLevel},
                                       {kSniperBullet, kShield},
                                       {kSniperBullet, kWall},
                                       {kDefault, kPiece},
                                       {kDefault, kDefault}});
}

// Gravity is off, so bodies keep their velocity between contacts and positions can be worked out
// by hand. A test that needs a fall adds the velocity itself before each step.
inline WorldDef GameWorld() {
    WorldDef def;
    def.gravity = {0.0f, 0.0f};
    def.matrix = GameMatrix();
    return def;
}

// Size is the full width and height, so a box of width 1 at x = 2 spans 1.5 to 2.5. The collider's
// id is handed back through the pointer, which may be null when the caller needs only the body.
inline BodyId AddBox(PhysicsWorld& world, BodyType type, Vector2 center, Vector2 size, int layer,
                     bool trigger = false, ColliderId* collider = nullptr) {
    BodyDef bd;
    bd.type = type;
    bd.position = center;
    BodyId body = world.CreateBody(bd);
    ColliderDef cd;
    cd.shape = ShapeType::Box;
    cd.size = size;
    cd.layer = layer;
    cd.isTrigger = trigger;
    cd.material = {1.0f, 0.0f};
    ColliderId c = world.AddCollider(body, cd);
    if (collider)
        *collider = c;
    return body;
}

// Makes a Projectile body with one circle. The default layer meets level, pieces, shields and
// walls, but not other bullets, so bullets may start close together or overlapping.
inline BodyId AddBullet(PhysicsWorld& world, Vector2 position, Vector2 velocity,
                        int layer = kBullet, float radius = kBulletRadius,
                        ColliderId* collider = nullptr) {
    BodyDef bd;
    bd.type = BodyType::Projectile;
    bd.position = position;
    bd.velocity = velocity;
    bd.gravityScale = 0.0f;
    BodyId body = world.CreateBody(bd);
    ColliderDef cd;
    cd.shape = ShapeType::Circle;
    cd.radius = radius;
    cd.layer = layer;
    cd.material = {1.0f, 0.0f};
    ColliderId c = world.AddCollider(body, cd);
    if (collider)
        *collider = c;
    return body;
}

// Closed box of thin static walls on the Level layer around [min, max].
inline void AddArena(PhysicsWorld& world, Vector2 min, Vector2 max, float thickness = 0.05f) {
    Vector2 c = (min + max) * 0.5f;
    Vector2 s = max - min;
    // Centres are pushed outward by half the thickness so the inner faces lie exactly on min and
    // max: with min.x = -5 and 0.05 thick walls, the centre is at -5.025. The extra two
    // thicknesses of length close the corners.
    AddBox(world, BodyType::Static, {min.x - thickness / 2, c.y}, {thickness, s.y + 2 * thickness},
           kLevel);
    AddBox(world, BodyType::Static, {max.x + thickness / 2, c.y}, {thickness, s.y + 2 * thickness},
           kLevel);
    AddBox(world, BodyType::Static, {c.x, min.y - thickness / 2}, {s.x + 2 * thickness, thickness},
           kLevel);
    AddBox(world, BodyType::Static, {c.x, max.y + thickness / 2}, {s.x + 2 * thickness, thickness},
           kLevel);
}

// Records events in the order they are delivered. The handler keeps a pointer to this object, so
// it must not be moved or destroyed while the world can still deliver events.
struct EventLog {
    std::vector<ContactEvent> events;
    void Attach(PhysicsWorld& world) {
        world.SetContactHandler([this](const ContactEvent& e) { events.push_back(e); });
    }
    std::vector<ContactEvent> For(BodyId body, ContactKind kind) const {
        std::vector<ContactEvent> out;
        for (const ContactEvent& e : events) {
            if (e.body == body && e.kind == kind)
                out.push_back(e);
        }
        return out;
    }
    // Counts events from one body's side only. The same contact seen by the other body is a
    // separate event, found by swapping body and other.
    int Count(BodyId body, ContactKind kind, BodyId other) const {
        int n = 0;
        for (const ContactEvent& e : events)
            n += e.body == body && e.kind == kind && e.otherBody == other;
        return n;
    }
};

}  // namespace engine::physics::testing
