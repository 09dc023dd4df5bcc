// world_queries.cpp -- shape helpers, circle casts, circle overlaps and debug drawing.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/world_internal.h"

namespace engine::physics {

// The polygon skin in `m_radius` is dropped on purpose, so `MeasureGap` works on exact outlines.
// `TriggerOverlap` reads `m_radius` directly because there the skin has to count.
float OwnRadius(const b2Shape* s) {
    return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f;
}

Gap MeasureGap(const PlacedShape& a, const PlacedShape& b) {
    b2DistanceInput in;
    in.proxyA.Set(a.shape, a.child);
    in.proxyB.Set(b.shape, b.child);
    in.transformA = a.xf;
    in.transformB = b.xf;
    in.useRadii = false;
    b2SimplexCache cache;
    // `b2Distance` reads the cache as a warm start and the struct does not initialise itself, so
    // the count must be zeroed first.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    Gap g;
    g.coreDistance = out.distance;
    g.pointA = out.pointA;
    g.pointB = out.pointB;
    g.gap = out.distance - OwnRadius(a.shape) - OwnRadius(b.shape);
    // Overlapping cores come back as distance 0 with no depth. Two overlapping polygons would then
    // have a gap of 0, which `Overlap` does not count, so a fixed negative value stands in. It is
    // a marker, not a measured depth.
    if (out.distance <= kTinyLength)
        g.gap = -1.0f;  // cores overlap: deep inside
    return g;
}

namespace {

Gap Measure(const PlacedShape& a, const PlacedShape& b) {
    return MeasureGap(a, b);
}

b2AABB CircleBox(Vector2 c, float r) {
    b2AABB box;
    box.lowerBound = {c.x - r, c.y - r};
    box.upperBound = {c.x + r, c.y + r};
    return box;
}

// Distance along `d` (unit) from `o` to where the ray leaves `box`; 0 if it never enters.
float ExitDistance(Vector2 o, Vector2 d, const b2AABB& box) {
    // Clips the ray against the x and y slabs in turn, keeping the stretch inside both. From (-3,
    // 0) along +x, a box from -1 to 1 on both axes is entered at 2 and left at 4, so 4 is
    // returned. Starting `tMin` at 0 makes a box behind the origin count as missed.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::max();
    const float lo[2] = {box.lowerBound.x, box.lowerBound.y};
    const float hi[2] = {box.upperBound.x, box.upperBound.y};
    const float oo[2] = {o.x, o.y};
    const float dd[2] = {d.x, d.y};
    for (int i = 0; i < 2; ++i) {
        // The ray runs parallel to this pair of faces: dividing would blow up, and the origin must
        // already lie between them. A zero direction skips both axes, so from inside the box the
        // result is the largest float; `CircleCast` handles that case itself.
        if (std::fabs(dd[i]) < kTinyLength) {
            if (oo[i] < lo[i] || oo[i] > hi[i])
                return 0.0f;
            continue;
        }
        float t1 = (lo[i] - oo[i]) / dd[i];
        float t2 = (hi[i] - oo[i]) / dd[i];
        // Moving in the negative direction meets the high face first, so the two crossings are put
        // in order before clipping.
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return 0.0f;
    }
    return tMax;
}

// Does the segment from `o` along `delta` pass through `box`? Cheap rejection
// before the exact cast.
bool SegmentTouchesBox(Vector2 o, Vector2 delta, const b2AABB& box) {
    // `delta` is not normalised, so t is a fraction of the segment and stops at 1. From x = 0 with
    // a delta of 4, a box spanning 5 to 6 is entered at 1.25, past the end, and is rejected.
    // Touching a face still counts as passing through.
    float tMin = 0.0f;
    float tMax = 1.0f;
    const float lo[2] = {box.lowerBound.x, box.lowerBound.y};
    const float hi[2] = {box.upperBound.x, box.upperBound.y};
    const float oo[2] = {o.x, o.y};
    const float dd[2] = {delta.x, delta.y};
    for (int i = 0; i < 2; ++i) {
        // With a zero delta both axes take this branch, and the function becomes a plain
        // point-in-box test. `CircleCast` relies on that to see whether it may start inside.
        if (std::fabs(dd[i]) < kTinyLength) {
            if (oo[i] < lo[i] || oo[i] > hi[i])
                return false;
            continue;
        }
        float t1 = (lo[i] - oo[i]) / dd[i];
        float t2 = (hi[i] - oo[i]) / dd[i];
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    return true;
}

Color ColorOf(BodyType type, bool trigger) {
    // Being a trigger outranks the body type, so a trigger has the same colour on every kind of
    // body.
    if (trigger)
        return Color{1.0f, 0.3f, 1.0f, 1.0f};
    switch (type) {
        case BodyType::Static:
            return Color{0.6f, 0.6f, 0.6f, 1.0f};
        case BodyType::Kinematic:
            return Color{0.4f, 0.6f, 1.0f, 1.0f};
        case BodyType::Dynamic:
            return Color{0.4f, 1.0f, 0.4f, 1.0f};
        case BodyType::Projectile:
            return Color{1.0f, 0.9f, 0.2f, 1.0f};
    }
    return Color::White();
}

// Gathers the collider index that each reported fixture carries in its user data. It writes into
// the caller's vector, which must outlive it, and it may add the same index several times when a
// collider has several fixtures.
class CollectColliders : public b2QueryCallback {
public:
    explicit CollectColliders(std::vector<std::uint32_t>& out) : _out(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _out.push_back(static_cast<std::uint32_t>(fixture->GetUserData().pointer));
        // Returning true tells Box2D to go on; false would end the query at the first fixture.
        return true;
    }

private:
    std::vector<std::uint32_t>& _out;
};

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Shape helpers

void PhysicsWorld::Impl::PlaceCollider(const ColliderRecord& c, const b2Transform& bodyXf,
                                       std::vector<PlacedShape>& out) const {
    // Projectile colliders have no fixtures, so their stored circle is used. The entries point
    // into the record or its fixtures and hold good only until `colliders` reallocates or the
    // fixtures are replaced. Entries are appended, so callers clear `out` first.
    if (c.fixtures.empty()) {
        out.push_back({&c.circle, 0, bodyXf});
        return;
    }
    for (const b2Fixture* f : c.fixtures) {
        const b2Shape* s = f->GetShape();
        // Distance and cast proxies take one child at a time, so each child gets its own entry.
        for (int child = 0; child < s->GetChildCount(); ++child)
            out.push_back({s, child, bodyXf});
    }
}

// Computes the box from the given transform instead of reading Box2D's stored one, which lets
// `TriggerPass` ask for the same collider at the start and at the end of a step.
b2AABB PhysicsWorld::Impl::ColliderAabb(const ColliderRecord& c, const b2Transform& bodyXf) const {
    b2AABB box;
    if (c.fixtures.empty()) {
        c.circle.ComputeAABB(&box, bodyXf, 0);
        return box;
    }
    // A `b2AABB` starts uninitialised, so the first piece must be copied; combining with the unset
    // box would give garbage bounds.
    bool first = true;
    for (const b2Fixture* f : c.fixtures) {
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB piece;
            f->GetShape()->ComputeAABB(&piece, bodyXf, child);
            if (first) {
                box = piece;
                first = false;
            } else {
                box.Combine(piece);
            }
        }
    }
    return box;
}

// Strictly below zero: two circles whose edges just meet do not overlap.
bool PhysicsWorld::Impl::Overlap(const PlacedShape& a, const PlacedShape& b) {
    return Measure(a, b).gap < 0.0f;
}

bool PhysicsWorld::Impl::TriggerOverlap(const PlacedShape& a, const PlacedShape& b) {
    // Box2D's own measure: polygons count with their skin, so a cast that reports a
    // touch always ends inside this zone.
    Gap g = Measure(a, b);
    // The first test makes coincident cores count even when both radii are 0, where 0 < 0 would
    // fail. With a skin of 0.01, a circle of radius 0.5 whose centre is 0.505 from a polygon
    // overlaps here, while `Overlap` sees a gap of 0.005.
    return g.coreDistance <= kTinyLength || g.coreDistance < a.shape->m_radius + b.shape->m_radius;
}

bool PhysicsWorld::Impl::SweepTouches(const PlacedShape& a, const PlacedShape& b,
                                      b2Vec2 translation) {
    // Box2D's cast reports no hit for shapes that already overlap at the start, so that case has
    // to be settled first.
    if (TriggerOverlap(a, b))
        return true;
    b2ShapeCastInput in;
    in.proxyA.Set(a.shape, a.child);
    in.proxyB.Set(b.shape, b.child);
    in.transformA = a.xf;
    in.transformB = b.xf;
    // A stands still and B carries the whole relative motion: if A moves +1 and B moves -2,
    // `translation` is -3. Turning during the step is not part of the sweep.
    in.translationB = translation;
    b2ShapeCastOutput out;
    return b2ShapeCast(&out, &in);
}

// The tree holds enlarged boxes, so a result is a candidate and callers still need an exact test.
void PhysicsWorld::Impl::QueryColliders(const b2AABB& box, std::vector<std::uint32_t>& out) const {
    out.clear();
    CollectColliders collect(out);
    world->QueryAABB(&collect, box);
    // Sorting brings repeats from multi-piece colliders together for `unique`, and makes the
    // result independent of the tree's traversal order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

b2AABB PhysicsWorld::Impl::WorldBounds() const {
    b2AABB bounds;
    // The box starts inverted (lower 1, upper -1) and stays so when nothing is found; `CircleCast`
    // recognises an empty world by that.
    bounds.lowerBound = {1.0f, 1.0f};
    bounds.upperBound = {-1.0f, -1.0f};
    bool any = false;
    auto grow = [&](const b2AABB& box) {
        if (any) {
            bounds.Combine(box);
        } else {
            bounds = box;
            any = true;
        }
    };
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        // A disabled body has no proxies in the broad phase, so its fixtures have no stored box to
        // read.
        if (!b->IsEnabled())
            continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
                grow(f->GetAABB(child));
        }
    }
    for (std::uint32_t p : projectiles) {
        const BodyRecord& b = bodies[p];
        if (!b.enabled)
            continue;
        for (std::uint32_t ci : b.colliders)
            grow(ColliderAabb(colliders[ci], b2Transform(ToB2(b.position), b2Rot(0.0f))));
    }
    return bounds;
}

// ---------------------------------------------------------------------------
// [SECTION] Queries

int PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                             const QueryFilter& filter, std::span<CastHit> hits) const {
    const Impl& w = *_impl;
    // NaN needs its own test because NaN < 0 is false. Positive infinity passes on purpose and
    // means an unlimited cast.
    if (radius < 0.0f || std::isnan(distance) || distance < 0.0f) {
        Log::Error("PhysicsWorld: CircleCast needs a radius and a distance of at least 0",
                   "Physics");
        return 0;
    }
    if (hits.empty())
        return 0;
    Vector2 d = direction.Normalized();
    float reach = distance;
    if (!std::isfinite(reach)) {
        // "Unlimited": as far as anything in the world can be.
        b2AABB bounds = w.WorldBounds();
        if (bounds.lowerBound.x > bounds.upperBound.x)
            return 0;
        // Room for the circle's centre to get clear past the outermost collider. Bounds of -10 to
        // 10 with radius 0.5 become -11.5 to 11.5, so a cast from 0 along +x reaches 11.5.
        bounds.lowerBound -= b2Vec2(radius + 1.0f, radius + 1.0f);
        bounds.upperBound += b2Vec2(radius + 1.0f, radius + 1.0f);
        reach = ExitDistance(origin, d, bounds);
    }
    // Must come after the unlimited case, where a zero direction can yield the largest float as
    // reach. The cast then becomes a test at the origin.
    if (d.SqrLength() == 0.0f)
        reach = 0.0f;
    Vector2 end = origin + d * reach;

    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform startXf(ToB2(origin), b2Rot(0.0f));
    PlacedShape caster{&circle, 0, startXf};

    b2AABB box = CircleBox(origin, radius);
    box.Combine(CircleBox(end, radius));
    // This call clears the buffer, so projectile colliders have to be appended after it. They have
    // no fixtures, so this adds no duplicates.
    w.QueryColliders(box, w.scratchFixtures);
    // Projectiles live outside Box2D's tree.
    for (std::uint32_t p : w.projectiles) {
        for (std::uint32_t ci : w.bodies[p].colliders)
            w.scratchFixtures.push_back(ci);
    }

    std::vector<CastHit>& found = w.scratchHits;
    found.clear();
    for (std::uint32_t ci : w.scratchFixtures) {
        const ColliderRecord& c = w.colliders[ci];
        if (!w.ColliderActive(c))
            continue;
        if (c.isTrigger && !filter.includeTriggers)
            continue;
        if ((filter.layerMask & LayerBit(c.layer)) == 0)
            continue;
        const BodyRecord& b = w.bodies[c.body];
        b2Transform xf(ToB2(w.BodyPosition(b)), b2Rot(w.BodyAngle(b)));
        b2AABB around = w.ColliderAabb(c, xf);
        // Growing the box by the radius lets the circle's path be tested as a bare line. A
        // collider from x = 2 to 3 and a radius of 0.5 give a box from just under 1.5 to just over
        // 3.5.
        around.lowerBound -= b2Vec2(radius + kPolygonSkin, radius + kPolygonSkin);
        around.upperBound += b2Vec2(radius + kPolygonSkin, radius + kPolygonSkin);
        if (!SegmentTouchesBox(origin, end - origin, around))
            continue;
        bool mayStartInside = SegmentTouchesBox(origin, {}, around);
        w.scratchShapesA.clear();
        w.PlaceCollider(c, xf, w.scratchShapesA);
        CastHit best;
        bool have = false;
        for (const PlacedShape& s : w.scratchShapesA) {
            // A start inside is reported at distance 0 with the normal facing back along the cast.
            // No other piece can be nearer, so the loop ends.
            if (mayStartInside && Impl::Overlap(s, caster)) {
                best = CastHit{origin, -d, 0.0f, w.ColliderIdOf(ci), c.userData, c.layer, true};
                have = true;
                break;
            }
            b2ShapeCastInput in;
            in.proxyA.Set(s.shape, s.child);
            in.proxyB.Set(&circle, 0);
            in.transformA = s.xf;
            in.transformB = startXf;
            in.translationB = ToB2(end - origin);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in))
                continue;
            // `lambda` is a fraction of the translation: 0.25 of a reach of 8 is a distance of 2.
            // The nearest piece wins, so a collider yields at most one hit.
            float along = out.lambda * reach;
            if (have && along >= best.distance)
                continue;
            // The cast's own normal strays near corners: measure it at the hit.
            Vector2 centre = origin + d * along;
            PlacedShape at{&circle, 0, b2Transform(ToB2(centre), b2Rot(0.0f))};
            Gap g = Measure(s, at);
            // `pointB` is the cast circle's centre, so the normal points from the collider toward
            // the caster. If the centre lies on the collider's core there is no direction to take,
            // and the cast's normal is used.
            Vector2 n = FromB2(g.pointB - g.pointA);
            n = n.Length() > kTinyLength ? n.Normalized() : FromB2(out.normal);
            // A circle's core point is its centre, so it is pushed out to the surface; for
            // polygons and edges this adds 0. A caster of radius 0.5 moving along +x from 0 toward
            // a circle of radius 1 at x = 5 stops at 3.5, with the hit point at 5 - 1 = 4.
            Vector2 point = FromB2(g.pointA) + n * OwnRadius(s.shape);
            best = CastHit{point, n, along, w.ColliderIdOf(ci), c.userData, c.layer, false};
            have = true;
        }
        if (have)
            found.push_back(best);
    }
    // Equal distances fall back to the collider index, so the order does not depend on how
    // `std::sort` treats ties.
    std::sort(found.begin(), found.end(), [](const CastHit& a, const CastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider.index < b.collider.index;
    });
    // Cut after sorting, so a short span keeps the nearest hits: five found with room for three
    // returns the closest three. Entries past the returned count are left untouched.
    int count = static_cast<int>(std::min(found.size(), hits.size()));
    std::copy_n(found.begin(), count, hits.begin());
    if (w.debugEnabled) {
        Impl::DebugCast cast{origin, count > 0 ? origin + d * hits[0].distance : end, radius, {}};
        for (int i = 0; i < count; ++i)
            cast.hitPoints.push_back(hits[i].point);
        w.debugCasts.push_back(std::move(cast));
    }
    return count;
}

// Gathers and filters candidates as `CircleCast` does, then ranks them by surface gap, most
// negative first, and writes as many ids as fit.
int PhysicsWorld::OverlapCircle(Vector2 center, float radius, const QueryFilter& filter,
                                std::span<ColliderId> results) const {
    const Impl& w = *_impl;
    if (radius < 0.0f) {
        Log::Error("PhysicsWorld: OverlapCircle needs a radius of at least 0", "Physics");
        return 0;
    }
    if (results.empty())
        return 0;
    b2CircleShape circle;
    circle.m_radius = radius;
    PlacedShape probe{&circle, 0, b2Transform(ToB2(center), b2Rot(0.0f))};
    w.QueryColliders(CircleBox(center, radius), w.scratchFixtures);
    for (std::uint32_t p : w.projectiles) {
        for (std::uint32_t ci : w.bodies[p].colliders)
            w.scratchFixtures.push_back(ci);
    }
    std::vector<std::pair<float, std::uint32_t>> found;
    for (std::uint32_t ci : w.scratchFixtures) {
        const ColliderRecord& c = w.colliders[ci];
        if (!w.ColliderActive(c))
            continue;
        if (c.isTrigger && !filter.includeTriggers)
            continue;
        if ((filter.layerMask & LayerBit(c.layer)) == 0)
            continue;
        const BodyRecord& b = w.bodies[c.body];
        w.scratchShapesA.clear();
        w.PlaceCollider(c, b2Transform(ToB2(w.BodyPosition(b)), b2Rot(w.BodyAngle(b))),
                        w.scratchShapesA);
        float nearest = 0.0f;
        bool hit = false;
        for (const PlacedShape& s : w.scratchShapesA) {
            Gap g = Measure(s, probe);
            if (g.gap >= 0.0f)
                continue;
            // A collider is ranked by its deepest piece: gaps of -0.1 and -0.3 give -0.3.
            // `nearest` means nothing until the first hit, hence the check.
            nearest = hit ? std::min(nearest, g.gap) : g.gap;
            hit = true;
        }
        if (hit)
            found.emplace_back(nearest, ci);
    }
    // Pairs compare by gap, then by collider index. Gaps of -0.1 for collider 2 and -0.4 for
    // collider 7 put 7 first.
    std::sort(found.begin(), found.end());
    int count = static_cast<int>(std::min(found.size(), results.size()));
    for (int i = 0; i < count; ++i)
        results[i] = w.ColliderIdOf(found[i].second);
    if (w.debugEnabled) {
        w.debugCasts.push_back({center, center, radius, {}});
    }
    return count;
}

// ---------------------------------------------------------------------------
// [SECTION] Debug drawing

void PhysicsWorld::DrawDebug(DebugLines& out) {
    Impl& w = *_impl;
    if (!w.debugEnabled)
        return;
    for (const ColliderRecord& c : w.colliders) {
        if (!w.ColliderActive(c))
            continue;
        const BodyRecord& b = w.bodies[c.body];
        b2Transform xf(ToB2(w.BodyPosition(b)), b2Rot(w.BodyAngle(b)));
        Color color = ColorOf(b.type, c.isTrigger);
        w.scratchShapesA.clear();
        w.PlaceCollider(c, xf, w.scratchShapesA);
        for (const PlacedShape& s : w.scratchShapesA) {
            switch (s.shape->GetType()) {
                case b2Shape::e_circle: {
                    auto* circle = static_cast<const b2CircleShape*>(s.shape);
                    // The circle's centre is an offset in body space, so it must go through the
                    // body transform like the polygon's vertices.
                    out.AddCircle(FromB2(b2Mul(xf, circle->m_p)), circle->m_radius, color);
                    break;
                }
                case b2Shape::e_polygon: {
                    auto* poly = static_cast<const b2PolygonShape*>(s.shape);
                    std::vector<Vector2> pts;
                    for (int i = 0; i < poly->m_count; ++i) {
                        pts.push_back(FromB2(b2Mul(xf, poly->m_vertices[i])));
                    }
                    out.AddPolygon(pts, color);
                    break;
                }
                case b2Shape::e_edge: {
                    auto* edge = static_cast<const b2EdgeShape*>(s.shape);
                    out.AddLine(FromB2(b2Mul(xf, edge->m_vertex1)),
                                FromB2(b2Mul(xf, edge->m_vertex2)), color);
                    break;
                }
                default:
                    break;
            }
        }
    }
    const Color castColor{1.0f, 0.5f, 0.0f, 1.0f};
    const Color hitColor = Color::Red();
    for (const Impl::DebugCast& cast : w.debugCasts) {
        out.AddLine(cast.origin, cast.end, castColor);
        out.AddCircle(cast.end, cast.radius, castColor, 12);
        for (Vector2 p : cast.hitPoints) {
            out.AddLine(p - Vector2{0.05f, 0.0f}, p + Vector2{0.05f, 0.0f}, hitColor);
            out.AddLine(p - Vector2{0.0f, 0.05f}, p + Vector2{0.0f, 0.05f}, hitColor);
        }
    }
    // Each recorded cast is drawn once. Without this the list would keep growing while debugging
    // is on.
    w.debugCasts.clear();
}

}  // namespace engine::physics
