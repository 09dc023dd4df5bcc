// physics_world.cpp -- bodies, colliders, the step and the event dispatch.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/world_internal.h"

namespace engine::physics {
namespace {

constexpr const char* kTag = "Physics";
// Polygons thinner than this are refused rather than handed to Box2D's hull.
constexpr float kMinPolygonArea = 1e-4f;

// Projectile would land in the default branch but does not get this far: CreateBody gives it no
// Box2D body and SetType refuses the change.
b2BodyType ToB2Type(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
        default:
            return b2_staticBody;
    }
}

// Shoelace formula: the cross products of neighbouring points sum to twice the signed area. The
// unit square gives 0 + 1 + 1 + 0 = 2, so 1. The absolute value makes the winding irrelevant, and
// points on one line give 0.
float PolygonArea(const std::vector<Vector2>& p) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        twice += Vector2::Cross(p[i], p[(i + 1) % p.size()]);
    }
    return std::fabs(twice) * 0.5f;
}

// Why a shape cannot be built, or empty when it can.
std::string ShapeProblem(const ColliderDef& def, bool projectile) {
    if (projectile && def.shape != ShapeType::Circle) {
        return "projectile bodies take circle colliders only";
    }
    // Sizes are tested for the good case, so a NaN radius or box size is refused along with zero
    // and negative ones.
    switch (def.shape) {
        case ShapeType::Circle:
            return def.radius > 0.0f ? "" : "circle radius must be above 0";
        case ShapeType::Box:
            return def.size.x > b2_linearSlop && def.size.y > b2_linearSlop
                       ? ""
                       : "box size must be above 0.005 on both axes";
        case ShapeType::Polygon:
            if (def.points.size() < 3 || def.points.size() > b2_maxPolygonVertices) {
                return "polygon needs 3 to 8 points";
            }
            return PolygonArea(def.points) > kMinPolygonArea ? "" : "polygon has no area";
        case ShapeType::Edge:
            return def.points.size() >= 2 ? "" : "edge needs at least 2 points";
    }
    return "unknown shape";
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Impl basics

PhysicsWorld::Impl::Impl(const WorldDef& d) : def(d) {
    world = std::make_unique<b2World>(ToB2(def.gravity));
    world->SetContactListener(this);
    world->SetContactFilter(this);
}

PhysicsWorld::Impl::~Impl() {
    // Box2D frees its bodies with the world; no callbacks are wanted any more.
    world->SetContactListener(nullptr);
    world->SetContactFilter(nullptr);
}

// Turns an id into its live record, or null. Destroying a body bumps the slot's generation, so
// after slot 3 goes from 1 to 2 the id {3, 1} no longer matches, even if a new body lives there.
BodyRecord* PhysicsWorld::Impl::Body(BodyId id) {
    if (!id.IsValid() || id.index >= bodies.size())
        return nullptr;
    BodyRecord& b = bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

const BodyRecord* PhysicsWorld::Impl::Body(BodyId id) const {
    return const_cast<Impl*>(this)->Body(id);
}

ColliderRecord* PhysicsWorld::Impl::Collider(ColliderId id) {
    if (!id.IsValid() || id.index >= colliders.size())
        return nullptr;
    ColliderRecord& c = colliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

const ColliderRecord* PhysicsWorld::Impl::Collider(ColliderId id) const {
    return const_cast<Impl*>(this)->Collider(id);
}

// Returns true when the call must be abandoned. Callers that take an id check it first, so a call
// on a dead id logs nothing about the lock.
bool PhysicsWorld::Impl::RefuseWhileLocked(const char* what) const {
    if (!locked)
        return false;
    Log::Error(std::string("PhysicsWorld: ") + what +
                   " during the step is refused; do it from a contact handler or after Step",
               kTag);
    return true;
}

// Box2D owns the pose and velocity of the bodies it has; the record's own fields count only for
// projectiles and go stale for the rest, so read them through these helpers.
Vector2 PhysicsWorld::Impl::BodyPosition(const BodyRecord& b) const {
    return b.b2 ? FromB2(b.b2->GetPosition()) : b.position;
}

float PhysicsWorld::Impl::BodyAngle(const BodyRecord& b) const {
    return b.b2 ? b.b2->GetAngle() : b.angle;
}

Vector2 PhysicsWorld::Impl::BodyVelocity(const BodyRecord& b) const {
    return b.b2 ? FromB2(b.b2->GetLinearVelocity()) : b.velocity;
}

b2Transform PhysicsWorld::Impl::BodyTransformAt(const BodyRecord& b, float t) const {
    // Pose at fraction t of the last step: 0 is where the body began, 1 where it is now. From (0,
    // 0) to (4, 0), t = 0.25 gives (1, 0). The angle is blended without wrapping, so it relies on
    // MoveTo storing its target on the short way round.
    Vector2 end = BodyPosition(b);
    Vector2 p = Vector2::Lerp(b.prevPosition, end, t);
    float angle = b.prevAngle + (BodyAngle(b) - b.prevAngle) * t;
    return b2Transform(ToB2(p), b2Rot(angle));
}

bool PhysicsWorld::Impl::ColliderActive(const ColliderRecord& c) const {
    return c.alive && bodies[c.body].enabled;
}

bool PhysicsWorld::Impl::HasPartner(const ColliderRecord& c, ColliderId partner) {
    return std::find(c.partners.begin(), c.partners.end(), partner) != c.partners.end();
}

void PhysicsWorld::Impl::RemovePartner(ColliderRecord& c, ColliderId partner) {
    auto it = std::find(c.partners.begin(), c.partners.end(), partner);
    if (it != c.partners.end())
        c.partners.erase(it);
}

RecordedContact PhysicsWorld::Impl::MakeRecord(ContactKind kind, std::uint32_t a,
                                               std::uint32_t b) const {
    // Everything is copied by value, ids included, so the record can still be delivered after
    // either collider is destroyed. Both slots must be live when it is made, as the ids take the
    // slots' current generation.
    const ColliderRecord& ca = colliders[a];
    const ColliderRecord& cb = colliders[b];
    RecordedContact r;
    r.kind = kind;
    r.a = ColliderIdOf(a);
    r.b = ColliderIdOf(b);
    r.bodyA = BodyIdOf(ca.body);
    r.bodyB = BodyIdOf(cb.body);
    r.userBodyA = bodies[ca.body].userData;
    r.userBodyB = bodies[cb.body].userData;
    r.userColliderA = ca.userData;
    r.userColliderB = cb.userData;
    r.layerA = ca.layer;
    r.layerB = cb.layer;
    r.velocityA = BodyVelocity(bodies[ca.body]);
    r.velocityB = BodyVelocity(bodies[cb.body]);
    return r;
}

void PhysicsWorld::Impl::RecordTrigger(ContactKind kind, std::uint32_t a, std::uint32_t b) {
    pending.push_back(MakeRecord(kind, a, b));
}

// Ends every trigger pair of collider `index`: the partners hear the exit.
void PhysicsWorld::Impl::EndPartners(std::uint32_t index) {
    ColliderRecord& c = colliders[index];
    ColliderId self = ColliderIdOf(index);
    // Removing self from the partner's list as well keeps the pair from ending a second time when
    // that partner goes.
    for (ColliderId partner : c.partners) {
        ColliderRecord* p = Collider(partner);
        if (!p)
            continue;
        RemovePartner(*p, self);
        pending.push_back(MakeRecord(ContactKind::TriggerExit, index, partner.index));
    }
    c.partners.clear();
}

void PhysicsWorld::Impl::DestroyColliderRecord(std::uint32_t index) {
    // Leaves the body's own collider list alone: RemoveCollider erases the entry and DestroyBody
    // clears the list.
    ColliderRecord& c = colliders[index];
    // Exits are recorded while the collider is alive and its generation unchanged, so they carry
    // the id that the receivers know.
    EndPartners(index);
    // A reshaped contact not yet taken up again ends with the collider.
    ColliderId self = ColliderIdOf(index);
    // A reshaped collider has new fixtures without contacts until the next step, so Box2D would
    // not report the end of this pair by itself.
    for (auto it = reshapedPairs.begin(); it != reshapedPairs.end();) {
        if (it->first == self || it->second == self) {
            if (Collider(it->first) && Collider(it->second)) {
                pending.push_back(
                    MakeRecord(ContactKind::CollisionExit, it->first.index, it->second.index));
            }
            it = reshapedPairs.erase(it);
        } else {
            ++it;
        }
    }
    BodyRecord& body = bodies[c.body];
    if (body.b2) {
        // Box2D reports the end of touching contacts from here, records still alive.
        for (b2Fixture* f : c.fixtures)
            body.b2->DestroyFixture(f);
    }
    c.fixtures.clear();
    c.alive = false;
    // Old ids stop matching from here. Zero means no collider, so a wrap from 4294967295 skips to
    // 1.
    ++c.generation;
    if (c.generation == 0)
        c.generation = 1;
    freeColliders.push_back(index);
    --colliderCount;
}

void PhysicsWorld::Impl::BuildFixtures(std::uint32_t index, const ColliderDef& def) {
    ColliderRecord& c = colliders[index];
    c.material = def.material;
    // Kept on the record for projectiles, which get no fixtures: for them this circle is the whole
    // shape.
    c.circle.m_p = ToB2(def.offset);
    c.circle.m_radius = def.radius;
    BodyRecord* b = &bodies[c.body];
    if (b->b2) {
        b2FixtureDef fd;
        fd.density = def.density;
        fd.friction = def.material.friction;
        fd.restitution = def.material.bounciness;
        fd.isSensor = def.isTrigger;
        // The callbacks find the record through this index. A plain index is enough, as the
        // fixtures are destroyed before their slot is freed.
        fd.userData.pointer = index;
        auto add = [&](const b2Shape& shape) {
            fd.shape = &shape;
            c.fixtures.push_back(b->b2->CreateFixture(&fd));
        };
        switch (def.shape) {
            case ShapeType::Circle:
                add(c.circle);
                break;
            case ShapeType::Box: {
                b2PolygonShape box;
                // SetAsBox takes half extents: a size of 2 by 1 passes 1 and 0.5.
                box.SetAsBox(def.size.x * 0.5f, def.size.y * 0.5f, ToB2(def.offset),
                             def.angle * kDeg2Rad);
                add(box);
                break;
            }
            case ShapeType::Polygon: {
                std::vector<b2Vec2> pts;
                for (Vector2 p : def.points)
                    pts.push_back(ToB2(p));
                b2PolygonShape poly;
                poly.Set(pts.data(), static_cast<int32>(pts.size()));
                add(poly);
                break;
            }
            case ShapeType::Edge:
                // Two-sided segments: a wall stops bullets from either side.
                for (std::size_t i = 0; i + 1 < def.points.size(); ++i) {
                    // Segments of about zero length are left out, as an edge needs a direction.
                    // Points A, A, B give one fixture, and points that all coincide give none.
                    if (Vector2::Distance(def.points[i], def.points[i + 1]) <= b2_linearSlop)
                        continue;
                    b2EdgeShape edge;
                    edge.SetTwoSided(ToB2(def.points[i]), ToB2(def.points[i + 1]));
                    add(edge);
                }
                break;
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Box2D callbacks

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    // Replaces Box2D's own category and mask test, so the matrix alone decides for solid pairs.
    // Box2D asks when a pair first comes near and again after Refilter.
    const ColliderRecord& a = colliders[fa->GetUserData().pointer];
    const ColliderRecord& b = colliders[fb->GetUserData().pointer];
    // Triggers are ours to test; Box2D only solves solid pairs.
    if (a.isTrigger || b.isTrigger)
        return false;
    return def.matrix.Collides(a.layer, b.layer);
}

bool PhysicsWorld::Impl::TakeReshapedPair(std::uint32_t a, std::uint32_t b) {
    if (reshapedPairs.empty())
        return false;
    ColliderId ia = ColliderIdOf(a);
    ColliderId ib = ColliderIdOf(b);
    for (auto it = reshapedPairs.begin(); it != reshapedPairs.end(); ++it) {
        // Box2D may order the fixtures differently for the new contact, so both orders match. One
        // entry is taken per contact, as a collider made of several edges can be listed more than
        // once with the same partner.
        if ((it->first == ia && it->second == ib) || (it->first == ib && it->second == ia)) {
            reshapedPairs.erase(it);
            return true;
        }
    }
    return false;
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    auto a = static_cast<std::uint32_t>(contact->GetFixtureA()->GetUserData().pointer);
    auto b = static_cast<std::uint32_t>(contact->GetFixtureB()->GetUserData().pointer);
    if (TakeReshapedPair(a, b))
        return;  // the same contact going on with the new shape
    RecordedContact r = MakeRecord(ContactKind::CollisionEnter, a, b);
    // The world manifold is right here (not in PostSolve): keep it.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    r.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < r.pointCount; ++i)
        r.points[i] = FromB2(wm.points[i]);
    r.normal = FromB2(wm.normal);
    // Box2D calls this before it solves the contact, so the velocities just recorded are those
    // before the response. The flag asks Simulate to replace them.
    r.velocitiesPending = true;
    pending.push_back(r);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    auto a = static_cast<std::uint32_t>(contact->GetFixtureA()->GetUserData().pointer);
    auto b = static_cast<std::uint32_t>(contact->GetFixtureB()->GetUserData().pointer);
    // While SetShape swaps fixtures, an end is held back as a possible pause. BeginContact takes
    // the pair up again, or Simulate turns it into an exit. At other times reshaping is
    // UINT32_MAX, which matches no slot.
    if (a == reshaping || b == reshaping) {
        reshapedPairs.emplace_back(ColliderIdOf(a), ColliderIdOf(b));
        return;
    }
    // Also reached outside the step, when a fixture is destroyed or a body is disabled or changes
    // type; such exits wait in pending for the next dispatch.
    pending.push_back(MakeRecord(ContactKind::CollisionExit, a, b));
}

// ---------------------------------------------------------------------------
// [SECTION] Dispatch

void PhysicsWorld::Impl::Dispatch() {
    if (pending.empty())
        return;
    // Works on its own batch: events that handlers cause, such as the exits of a destroyed
    // collider, land in pending and wait for the next dispatch, so the list does not change under
    // the loop below.
    dispatching.swap(pending);
    pending.clear();
    inDispatch = true;
    constexpr ContactKind kOrder[] = {ContactKind::CollisionEnter, ContactKind::CollisionExit,
                                      ContactKind::TriggerEnter, ContactKind::TriggerExit};
    // Delivery goes by kind, then by order of recording. A collider that left one wall and hit
    // another in the same step hears the new enter before the old exit.
    for (ContactKind kind : kOrder) {
        for (const RecordedContact& r : dispatching) {
            if (r.kind != kind)
                continue;
            bool enter = kind == ContactKind::CollisionEnter || kind == ContactKind::TriggerEnter;
            for (int side = 0; side < 2 && handler; ++side) {
                bool isA = side == 0;
                ColliderId self = isA ? r.a : r.b;
                ColliderId other = isA ? r.b : r.a;
                // A handler may have destroyed either side: no news for the dead,
                // and no enter with a collider that is gone.
                if (!Collider(self))
                    continue;
                if (enter && !Collider(other))
                    continue;
                // An exit still goes out when the other side is gone; its user data and layer come
                // from the record.
                ContactEvent e;
                e.kind = kind;
                e.collider = self;
                e.otherCollider = other;
                e.body = isA ? r.bodyA : r.bodyB;
                e.otherBody = isA ? r.bodyB : r.bodyA;
                e.bodyUserData = isA ? r.userBodyA : r.userBodyB;
                e.otherBodyUserData = isA ? r.userBodyB : r.userBodyA;
                e.colliderUserData = isA ? r.userColliderA : r.userColliderB;
                e.otherColliderUserData = isA ? r.userColliderB : r.userColliderA;
                e.otherLayer = isA ? r.layerB : r.layerA;
                e.velocity = isA ? r.velocityA : r.velocityB;
                e.otherVelocity = isA ? r.velocityB : r.velocityA;
                e.pointCount = r.pointCount;
                // The record's normal points from A to B. With A left of B it is (1, 0): A
                // receives (-1, 0) and B receives (1, 0).
                Vector2 n = isA ? -r.normal : r.normal;  // from the other toward the receiver
                for (int i = 0; i < r.pointCount; ++i)
                    e.points[i] = {r.points[i], n};
                handler(e);
            }
        }
    }
    dispatching.clear();
    inDispatch = false;
}

// ---------------------------------------------------------------------------
// [SECTION] Public API

PhysicsWorld::PhysicsWorld(const WorldDef& def) : _impl(std::make_unique<Impl>(def)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& matrix) {
    _impl->def.matrix = matrix;
    // Existing pairs are re-judged from the next step on.
    for (ColliderRecord& c : _impl->colliders) {
        if (!c.alive)
            continue;
        for (b2Fixture* f : c.fixtures)
            f->Refilter();
        // The flag lasts until the end of the next Simulate. It is set on triggers too, whose
        // pairs Box2D does not judge.
        c.dirty = true;
    }
}

const CollisionMatrix& PhysicsWorld::GetCollisionMatrix() const {
    return _impl->def.matrix;
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    _impl->def.gravity = gravity;
    _impl->world->SetGravity(ToB2(gravity));
}

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& w = *_impl;
    if (w.RefuseWhileLocked("CreateBody"))
        return {};
    std::uint32_t index;
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
        w.bodies.back().generation = 1;
    }
    BodyRecord& b = w.bodies[index];
    // The reset must spare the generation: DestroyBody already raised it, and starting over at 1
    // would let old ids match again.
    std::uint32_t generation = b.generation;
    b = BodyRecord{};
    b.generation = generation;
    b.alive = true;
    b.type = def.type;
    b.userData = def.userData;
    b.position = def.position;
    b.velocity = def.velocity;
    b.angle = def.angle * kDeg2Rad;
    b.gravityScale = def.gravityScale;
    // Start and end of the last step coincide, so a new body does not seem to have arrived from
    // the origin.
    b.prevPosition = def.position;
    b.prevAngle = b.angle;
    if (def.type == BodyType::Projectile) {
        // Projectiles live outside Box2D and are moved by SweepProjectile. Damping, angular
        // velocity and fixed rotation from the definition are not kept for them.
        w.projectiles.push_back(index);
    } else {
        b2BodyDef bd;
        bd.type = ToB2Type(def.type);
        bd.position = ToB2(def.position);
        bd.angle = b.angle;
        bd.linearVelocity = ToB2(def.velocity);
        bd.angularVelocity = def.angularVelocity * kDeg2Rad;
        bd.gravityScale = def.gravityScale;
        bd.linearDamping = def.linearDamping;
        bd.fixedRotation = def.fixedRotation;
        bd.userData.pointer = index;
        b.b2 = w.world->CreateBody(&bd);
    }
    ++w.bodyCount;
    return {index, generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id);
    if (!b || w.RefuseWhileLocked("DestroyBody"))
        return;
    // Colliders go first, while the body is still alive: their exit records need its id and
    // velocity.
    for (std::uint32_t c : std::vector<std::uint32_t>(b->colliders))
        w.DestroyColliderRecord(c);
    b->colliders.clear();
    if (b->b2)
        w.world->DestroyBody(b->b2);
    b->b2 = nullptr;
    if (b->type == BodyType::Projectile) {
        auto it = std::find(w.projectiles.begin(), w.projectiles.end(), id.index);
        if (it != w.projectiles.end())
            w.projectiles.erase(it);
    }
    b->alive = false;
    ++b->generation;
    if (b->generation == 0)
        b->generation = 1;
    w.freeBodies.push_back(id.index);
    --w.bodyCount;
}

bool PhysicsWorld::IsAlive(BodyId body) const {
    return _impl->Body(body) != nullptr;
}

BodyType PhysicsWorld::GetType(BodyId body) const {
    const BodyRecord* b = _impl->Body(body);
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetType(BodyId body, BodyType type) {
    BodyRecord* b = _impl->Body(body);
    if (!b || b->type == type || _impl->RefuseWhileLocked("SetType"))
        return;
    // Projectiles have no Box2D body to switch, so b->b2 below would be null for one.
    if (b->type == BodyType::Projectile || type == BodyType::Projectile) {
        Log::Error(
            "PhysicsWorld: a body cannot become or stop being a projectile; create a new body",
            kTag);
        return;
    }
    b->type = type;
    // Box2D drops the body's contacts on a change of type: a touching pair reports an exit now,
    // and an enter in the next step if it still collides.
    b->b2->SetType(ToB2Type(type));
    b->dirty = true;
}

void PhysicsWorld::SetEnabled(BodyId body, bool enabled) {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(body);
    if (!b || b->enabled == enabled || w.RefuseWhileLocked("SetEnabled"))
        return;
    b->enabled = enabled;
    if (!enabled) {
        // Trigger pairs are kept on the records, so they are ended by hand; solid contacts end
        // through Box2D when the body is disabled below.
        for (std::uint32_t c : b->colliders)
            w.EndPartners(c);
    }
    if (b->b2)
        b->b2->SetEnabled(enabled);
    b->dirty = true;
    // Start and end of the last step become the same pose, so no sweep remains from before the
    // switch.
    b->prevPosition = w.BodyPosition(*b);
    b->prevAngle = w.BodyAngle(*b);
}

bool PhysicsWorld::IsEnabled(BodyId body) const {
    const BodyRecord* b = _impl->Body(body);
    return b && b->enabled;
}

Vector2 PhysicsWorld::GetPosition(BodyId body) const {
    const BodyRecord* b = _impl->Body(body);
    return b ? _impl->BodyPosition(*b) : Vector2{};
}

float PhysicsWorld::GetAngle(BodyId body) const {
    const BodyRecord* b = _impl->Body(body);
    // Not wrapped: a Box2D body that has turned by 370 degrees reads 370, not 10.
    return b ? _impl->BodyAngle(*b) * kRad2Deg : 0.0f;
}

void PhysicsWorld::SetTransform(BodyId body, Vector2 position, float angle) {
    BodyRecord* b = _impl->Body(body);
    if (!b || _impl->RefuseWhileLocked("SetTransform"))
        return;
    float rad = angle * kDeg2Rad;
    if (b->b2) {
        b->b2->SetTransform(ToB2(position), rad);
    } else {
        b->position = position;
        b->angle = rad;
    }
    // A jump leaves no path between the old and the new pose. A pending MoveTo is cancelled; only
    // Simulate applies its velocity, so there is nothing to restore.
    b->prevPosition = position;
    b->prevAngle = rad;
    b->hasTarget = false;
    b->dirty = true;
}

void PhysicsWorld::MoveTo(BodyId body, Vector2 position, float angle) {
    BodyRecord* b = _impl->Body(body);
    if (!b)
        return;
    if (b->type == BodyType::Static) {
        SetTransform(body, position, angle);
        return;
    }
    // The velocity is saved with the first target before a step; further calls just replace the
    // target. Simulate puts it back, so a move does not leave the body drifting.
    if (!b->hasTarget) {
        b->savedVelocity = _impl->BodyVelocity(*b);
        b->savedAngularVelocity = b->b2 ? b->b2->GetAngularVelocity() : 0.0f;
    }
    b->hasTarget = true;
    b->target = position;
    // The shorter way round: 350 to 10 degrees turns by 20, not back by 340.
    float current = _impl->BodyAngle(*b);
    // The result may leave 0..360: from 350 toward 10, the remainder of -340 by 360 is 20, so the
    // target is 370, held in radians. Simulate can then divide the plain difference by dt and turn
    // the right way.
    b->targetAngle = current + std::remainder(angle * kDeg2Rad - current, 2.0f * kPi);
}

Vector2 PhysicsWorld::GetVelocity(BodyId body) const {
    const BodyRecord* b = _impl->Body(body);
    return b ? _impl->BodyVelocity(*b) : Vector2{};
}

void PhysicsWorld::SetVelocity(BodyId body, Vector2 velocity) {
    BodyRecord* b = _impl->Body(body);
    if (!b)
        return;
    if (b->b2) {
        b->b2->SetLinearVelocity(ToB2(velocity));
    } else {
        b->velocity = velocity;
    }
    // Simulate overwrites the live velocity on the way to the target and then restores the saved
    // one, so a new value must be stored there too to last.
    if (b->hasTarget)
        b->savedVelocity = velocity;
}

float PhysicsWorld::GetAngularVelocity(BodyId body) const {
    const BodyRecord* b = _impl->Body(body);
    return b && b->b2 ? b->b2->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void PhysicsWorld::SetAngularVelocity(BodyId body, float degreesPerSecond) {
    BodyRecord* b = _impl->Body(body);
    if (b && b->b2)
        b->b2->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

float PhysicsWorld::GetGravityScale(BodyId body) const {
    const BodyRecord* b = _impl->Body(body);
    if (!b)
        return 0.0f;
    return b->b2 ? b->b2->GetGravityScale() : b->gravityScale;
}

void PhysicsWorld::SetGravityScale(BodyId body, float scale) {
    BodyRecord* b = _impl->Body(body);
    if (!b)
        return;
    if (b->b2) {
        b->b2->SetGravityScale(scale);
        // Box2D does not wake a body for a new scale, and a sleeping one would ignore it.
        b->b2->SetAwake(true);
    }
    b->gravityScale = scale;
}

std::uintptr_t PhysicsWorld::GetUserData(BodyId body) const {
    const BodyRecord* b = _impl->Body(body);
    return b ? b->userData : 0;
}

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDef& def) {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(body);
    if (!b) {
        Log::Error("PhysicsWorld: AddCollider on a body that does not exist", kTag);
        return {};
    }
    if (w.RefuseWhileLocked("AddCollider"))
        return {};
    // Checked before a slot is taken, so a refused collider changes nothing and the caller gets an
    // invalid id.
    std::string problem = ShapeProblem(def, b->type == BodyType::Projectile);
    if (problem.empty() && (def.layer < 0 || def.layer >= kLayerCount)) {
        problem = "layer must be 0..31";
    }
    if (!problem.empty()) {
        Log::Error("PhysicsWorld: collider refused: " + problem, kTag);
        return {};
    }
    std::uint32_t index;
    if (!w.freeColliders.empty()) {
        index = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
        w.colliders.back().generation = 1;
    }
    ColliderRecord& c = w.colliders[index];
    std::uint32_t generation = c.generation;
    c = ColliderRecord{};
    c.generation = generation;
    c.alive = true;
    c.body = body.index;
    c.shape = def.shape;
    c.isTrigger = def.isTrigger;
    c.layer = def.layer;
    c.material = def.material;
    c.userData = def.userData;
    c.circle.m_p = ToB2(def.offset);
    c.circle.m_radius = def.radius;

    w.BuildFixtures(index, def);
    b->colliders.push_back(index);
    ++w.colliderCount;
    return {index, generation};
}

void PhysicsWorld::RemoveCollider(ColliderId collider) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(collider);
    if (!c || w.RefuseWhileLocked("RemoveCollider"))
        return;
    BodyRecord& b = w.bodies[c->body];
    auto it = std::find(b.colliders.begin(), b.colliders.end(), collider.index);
    if (it != b.colliders.end())
        b.colliders.erase(it);
    w.DestroyColliderRecord(collider.index);
}

void PhysicsWorld::SetShape(ColliderId collider, const ColliderDef& def) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(collider);
    if (!c || w.RefuseWhileLocked("SetShape"))
        return;
    BodyRecord& b = w.bodies[c->body];
    std::string problem = ShapeProblem(def, b.type == BodyType::Projectile);
    if (!problem.empty()) {
        Log::Error("PhysicsWorld: new shape refused: " + problem, kTag);
        return;
    }
    ColliderDef kept = def;
    // The trigger state stays as created, and layer and user data are not taken from def either;
    // shape, material and density are.
    kept.isTrigger = c->isTrigger;
    c->shape = def.shape;
    if (b.b2) {
        // Sleeping partners would never judge the new contact.
        for (b2ContactEdge* e = b.b2->GetContactList(); e; e = e->next) {
            if (e->contact->IsTouching())
                e->other->SetAwake(true);
        }
        // Destroying the fixtures ends their contacts; with reshaping set, EndContact parks the
        // touching pairs instead of reporting exits. A radius going from 0.5 to 0.6 against a wall
        // thus causes no exit and enter.
        w.reshaping = collider.index;
        for (b2Fixture* f : c->fixtures)
            b.b2->DestroyFixture(f);
        w.reshaping = UINT32_MAX;
        c->fixtures.clear();
    }
    w.BuildFixtures(collider.index, kept);
    for (b2Fixture* f : c->fixtures)
        f->Refilter();
    c->dirty = true;
}

bool PhysicsWorld::IsAlive(ColliderId collider) const {
    return _impl->Collider(collider) != nullptr;
}

BodyId PhysicsWorld::GetBody(ColliderId collider) const {
    const ColliderRecord* c = _impl->Collider(collider);
    return c ? _impl->BodyIdOf(c->body) : BodyId{};
}

void PhysicsWorld::SetLayer(ColliderId collider, int layer) {
    ColliderRecord* c = _impl->Collider(collider);
    if (!c || c->layer == layer)
        return;
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("PhysicsWorld: SetLayer needs a layer in 0..31, got " + std::to_string(layer),
                   kTag);
        return;
    }
    c->layer = layer;
    // Box2D re-judges its contacts on the next step (ending those now filtered out).
    for (b2Fixture* f : c->fixtures)
        f->Refilter();
    c->dirty = true;
}

int PhysicsWorld::GetLayer(ColliderId collider) const {
    const ColliderRecord* c = _impl->Collider(collider);
    return c ? c->layer : 0;
}

bool PhysicsWorld::IsTrigger(ColliderId collider) const {
    const ColliderRecord* c = _impl->Collider(collider);
    return c && c->isTrigger;
}

std::uintptr_t PhysicsWorld::GetUserData(ColliderId collider) const {
    const ColliderRecord* c = _impl->Collider(collider);
    return c ? c->userData : 0;
}

void PhysicsWorld::SetContactHandler(ContactHandler handler) {
    _impl->handler = std::move(handler);
}

bool PhysicsWorld::IsLocked() const {
    return _impl->locked;
}

void PhysicsWorld::Step(float dt) {
    // For callers who need nothing between the two. PhysicsScene calls the halves itself, to write
    // transforms before the handlers run.
    Simulate(dt);
    DispatchEvents();
}

void PhysicsWorld::DispatchEvents() {
    if (_impl->locked || _impl->inDispatch)
        return;
    _impl->Dispatch();
}

void PhysicsWorld::Simulate(float dt) {
    Impl& w = *_impl;
    // dt is a divisor below, so zero must leave here. Targets, reshaped pairs and dirty flags stay
    // as they are for the next real step.
    if (dt <= 0.0f)
        return;
    if (w.locked || w.inDispatch) {
        Log::Error("PhysicsWorld: Step called from inside a step or a contact handler; ignored",
                   kTag);
        return;
    }
    // Creating, destroying and reshaping are refused from here to the end, so indices and records
    // stay valid through the callbacks and loops.
    w.locked = true;
    w.stepDt = dt;

    // Kinematic targets become velocities so Box2D sweeps them through the step.
    for (BodyRecord& b : w.bodies) {
        if (!b.alive || !b.b2)
            continue;
        b.prevPosition = FromB2(b.b2->GetPosition());
        b.prevAngle = b.b2->GetAngle();
        if (b.hasTarget && b.enabled) {
            // The speed that covers the distance in one step: from x = 1 to x = 2 in 0.02 seconds
            // gives 50 units per second.
            b.b2->SetLinearVelocity(ToB2((b.target - b.prevPosition) / dt));
            b.b2->SetAngularVelocity((b.targetAngle - b.prevAngle) / dt);
        }
    }
    // Entries before this one come from calls between steps, and their bodies may be gone.
    std::size_t firstNew = w.pending.size();
    w.world->Step(dt, w.def.velocityIterations, w.def.positionIterations);

    // Reshaped pairs Box2D did not take up again have really parted.
    for (const auto& [a, b] : w.reshapedPairs) {
        if (w.Collider(a) && w.Collider(b))
            w.pending.push_back(w.MakeRecord(ContactKind::CollisionExit, a.index, b.index));
    }
    w.reshapedPairs.clear();

    w.maxDisplacement = 0.0f;
    for (BodyRecord& b : w.bodies) {
        if (!b.alive || !b.b2)
            continue;
        if (b.hasTarget) {
            // Lands exactly on the target whatever rounding did, then gets its own velocity back.
            // A disabled body was given no speed but is placed here too.
            b.b2->SetTransform(ToB2(b.target), b.targetAngle);
            b.b2->SetLinearVelocity(ToB2(b.savedVelocity));
            b.b2->SetAngularVelocity(b.savedAngularVelocity);
            b.hasTarget = false;
        }
        // Taken from the real displacement, since the velocity of a moved body has just been
        // restored: 1 unit in 0.02 seconds is 50 even if its own velocity is 0.
        b.stepVelocity = (FromB2(b.b2->GetPosition()) - b.prevPosition) / dt;
        if (b.type != BodyType::Static) {
            float moved = Vector2::Distance(b.prevPosition, FromB2(b.b2->GetPosition()));
            w.maxDisplacement = std::max(w.maxDisplacement, moved);
        }
    }
    // Enter events carry the velocities after the response.
    for (std::size_t i = firstNew; i < w.pending.size(); ++i) {
        RecordedContact& r = w.pending[i];
        if (!r.velocitiesPending)
            continue;
        // Indexing without a check holds because nothing can be destroyed while locked. A body
        // sent by MoveTo reports its restored velocity, not the speed of the trip.
        r.velocityA = w.BodyVelocity(w.bodies[r.bodyA.index]);
        r.velocityB = w.BodyVelocity(w.bodies[r.bodyB.index]);
        r.velocitiesPending = false;
    }

    // Comes after the Box2D step, when the start and end poses of its bodies are known and
    // BodyTransformAt can place them in between.
    for (std::uint32_t p : w.projectiles) {
        if (w.bodies[p].enabled)
            w.SweepProjectile(p, dt);
    }
    // Runs last, once the Box2D bodies and the projectiles have made their moves.
    w.TriggerPass();

    // The flags cover changes made since the previous step, so they are cleared once this one is
    // through.
    for (BodyRecord& b : w.bodies)
        b.dirty = false;
    for (ColliderRecord& c : w.colliders)
        c.dirty = false;
    w.locked = false;
}

int PhysicsWorld::BodyCount() const {
    return _impl->bodyCount;
}

int PhysicsWorld::ColliderCount() const {
    return _impl->colliderCount;
}

void PhysicsWorld::SetDebugDrawEnabled(bool enabled) {
    _impl->debugEnabled = enabled;
    if (!enabled)
        _impl->debugCasts.clear();
}

bool PhysicsWorld::IsDebugDrawEnabled() const {
    return _impl->debugEnabled;
}

}  // namespace engine::physics
