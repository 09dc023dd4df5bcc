// projectile_sweep.cpp -- moves projectile bodies by circle casts: mirrored at each
// solid contact (several per step if need be), trigger crossings found on the way.
//
// Other bodies may move during the step (pieces stepping down): each cast uses the
// motion relative to the other body, whose pose at any moment of the step is
// interpolated between where it stood before and after Box2D's step.
#include <algorithm>
#include <cmath>

#include "engine/physics/world_internal.h"

namespace engine::physics {
namespace {

b2AABB CircleAabb(const b2CircleShape& circle, Vector2 position, float grow) {
    b2Vec2 c = ToB2(position) + circle.m_p;
    float r = circle.m_radius + grow;
    b2AABB box;
    box.lowerBound = {c.x - r, c.y - r};
    box.upperBound = {c.x + r, c.y + r};
    return box;
}

b2Transform At(Vector2 p) {
    return b2Transform(ToB2(p), b2Rot(0.0f));
}

}  // namespace

void PhysicsWorld::Impl::SweepProjectile(std::uint32_t bodyIndex, float dt) {
    BodyRecord& body = bodies[bodyIndex];
    body.prevPosition = body.position;
    body.prevAngle = body.angle;
    body.velocity += def.gravity * (body.gravityScale * dt);

    std::uint32_t solidIndex = 0;
    bool hasSolid = false;
    for (std::uint32_t ci : body.colliders) {
        if (!colliders[ci].isTrigger) {
            solidIndex = ci;
            hasSolid = true;
            break;
        }
    }

    Vector2 pos = body.position;
    Vector2 vel = body.velocity;
    pathPoints.clear();
    pathTimes.clear();
    pathPoints.push_back(pos);
    pathTimes.push_back(0.0f);
    const float grow = maxDisplacement + kTouchTolerance;

    float t = 0.0f;  // fraction of the step already flown
    int contacts = 0;
    std::uint32_t carrier = 0;  // the fastest body met this step
    float carrierSpeed = -1.0f;
    // The nearest solid the circle meets moving by `move` over the rest of the step,
    // each other body moving as it did; `skipBody` is left out. Lambda > 1: none.
    struct Nearest {
        float lambda = 2.0f;
        std::uint32_t collider = 0;
        PlacedShape shape;
    };
    auto findNearest = [&](Vector2 move, std::uint32_t skipBody) {
        const ColliderRecord& me = colliders[solidIndex];
        b2AABB box = CircleAabb(me.circle, pos, grow);
        box.Combine(CircleAabb(me.circle, pos + move, grow));
        QueryColliders(box, scratchCandidates);
        PlacedShape self{&me.circle, 0, At(pos)};
        Nearest best;
        for (std::uint32_t ci : scratchCandidates) {
            const ColliderRecord& other = colliders[ci];
            if (other.isTrigger || !ColliderActive(other) || other.body == skipBody)
                continue;
            if (!def.matrix.Collides(me.layer, other.layer))
                continue;
            const BodyRecord& ob = bodies[other.body];
            b2Transform from = BodyTransformAt(ob, t);
            b2Transform to = BodyTransformAt(ob, 1.0f);
            b2Vec2 relative = ToB2(move) - (to.p - from.p);
            scratchShapesA.clear();
            PlaceCollider(other, from, scratchShapesA);
            for (const PlacedShape& s : scratchShapesA) {
                float lambda = 2.0f;
                Gap g = MeasureGap(s, self);
                if (g.gap < kTouchTolerance) {
                    // Touching at the start: a hit only when still closing in. Deep
                    // inside (placed there by hand) the circle is let out freely.
                    if (g.coreDistance <= kTinyLength)
                        continue;
                    b2Vec2 n = g.pointB - g.pointA;
                    if (b2Dot(relative, n) < 0.0f)
                        lambda = 0.0f;
                } else {
                    b2ShapeCastInput in;
                    in.proxyA.Set(s.shape, s.child);
                    in.proxyB.Set(&me.circle, 0);
                    in.transformA = s.xf;
                    in.transformB = self.xf;
                    in.translationB = relative;
                    b2ShapeCastOutput out;
                    if (b2ShapeCast(&out, &in))
                        lambda = out.lambda;
                }
                if (lambda < best.lambda) {
                    best.lambda = lambda;
                    best.collider = ci;
                    best.shape = s;
                }
            }
        }
        return best;
    };

    while (hasSolid && t < 1.0f && contacts < def.maxProjectileContactsPerStep) {
        const ColliderRecord& me = colliders[solidIndex];
        Vector2 move = vel * ((1.0f - t) * dt);
        Nearest nearest = findNearest(move, UINT32_MAX);
        float bestLambda = nearest.lambda;
        std::uint32_t bestCollider = nearest.collider;
        PlacedShape bestShape = nearest.shape;
        if (bestLambda > 1.0f) {
            pos += move;
            t = 1.0f;
            break;
        }

        pos += move * bestLambda;
        t += (1.0f - t) * bestLambda;
        const ColliderRecord& other = colliders[bestCollider];
        const BodyRecord& ob = bodies[other.body];
        // The cast's normal strays near corners; measure it where the hit is.
        PlacedShape hitShape = bestShape;
        hitShape.xf = BodyTransformAt(ob, t);
        PlacedShape selfAt{&me.circle, 0, At(pos)};
        Gap g = MeasureGap(hitShape, selfAt);
        Vector2 n = FromB2(g.pointB - g.pointA);
        if (n.Length() <= kTinyLength)
            n = -vel;
        n = n.Normalized();
        // The cast stops within its tolerance of the surface, at high closing speeds
        // a little inside it: step back out so the next cast starts clear.
        if (g.gap < 0.0f && g.coreDistance > kTinyLength)
            pos += n * -g.gap;
        Vector2 otherVel = ob.stepVelocity;
        Vector2 relative = vel - otherVel;
        float closing = Vector2::Dot(relative, n);
        if (closing < 0.0f) {
            // Bounciness: the larger of the two; friction: their geometric mean, taking
            // sliding speed up to friction times the normal impulse (as Box2D mixes them).
            float e = std::max(me.material.bounciness, other.material.bounciness);
            vel -= n * ((1.0f + e) * closing);
            float mu = std::sqrt(std::max(0.0f, me.material.friction * other.material.friction));
            Vector2 sliding = relative - n * closing;
            float slide = sliding.Length();
            if (mu > 0.0f && slide > kTinyLength) {
                float taken = std::min(slide, mu * (1.0f + e) * -closing);
                vel -= sliding * (taken / slide);
            }
        }

        RecordedContact r = MakeRecord(ContactKind::CollisionEnter, solidIndex, bestCollider);
        r.pointCount = 1;
        r.points[0] = FromB2(g.pointA) + n * OwnRadius(hitShape.shape);
        r.normal = -n;  // from the projectile (A) toward the other (B)
        r.velocityA = vel;
        r.velocityB = otherVel;
        pending.push_back(r);
        // A projectile leaves a surface the moment it bounces off it.
        RecordedContact exit = MakeRecord(ContactKind::CollisionExit, solidIndex, bestCollider);
        exit.velocityA = vel;
        pending.push_back(exit);

        ++contacts;
        if (otherVel.Length() > carrierSpeed) {
            carrierSpeed = otherVel.Length();
            carrier = other.body;
        }
        pathPoints.push_back(pos);
        pathTimes.push_back(t);
    }
    // Out of contacts for this step (squeezed between a moving body and another
    // solid): ride along with the fastest body met rather than let it run into us.
    if (hasSolid && t < 1.0f && contacts >= def.maxProjectileContactsPerStep) {
        const BodyRecord& ob = bodies[carrier];
        Vector2 ride = FromB2(BodyTransformAt(ob, 1.0f).p - BodyTransformAt(ob, t).p);
        Nearest stop = findNearest(ride, carrier);
        pos += ride * std::min(stop.lambda, 1.0f);
        t = 1.0f;
    }
    if (!hasSolid) {
        pos += vel * dt;
        t = 1.0f;
    }
    if (pathPoints.back() != pos) {
        pathPoints.push_back(pos);
        pathTimes.push_back(t);
    }
    body.position = pos;
    body.velocity = vel;

    // Trigger crossings of every collider the projectile carries, along the path.
    for (std::uint32_t ci : body.colliders) {
        ColliderRecord& mine = colliders[ci];
        b2AABB box = CircleAabb(mine.circle, pathPoints.front(), grow);
        for (Vector2 p : pathPoints)
            box.Combine(CircleAabb(mine.circle, p, grow));
        QueryColliders(box, scratchCandidates);
        std::size_t judged = 0;
        for (std::uint32_t fi : scratchCandidates) {
            const ColliderRecord& other = colliders[fi];
            if (!ColliderActive(other) || !(mine.isTrigger || other.isTrigger))
                continue;
            if (!def.matrix.Collides(mine.layer, other.layer))
                continue;
            const BodyRecord& ob = bodies[other.body];
            bool before = HasPartner(mine, ColliderIdOf(fi));
            scratchShapesA.clear();
            PlaceCollider(other, BodyTransformAt(ob, 1.0f), scratchShapesA);
            PlacedShape selfEnd{&mine.circle, 0, At(pos)};
            bool now =
                std::any_of(scratchShapesA.begin(), scratchShapesA.end(),
                            [&](const PlacedShape& s) { return TriggerOverlap(s, selfEnd); });
            bool crossed = now;
            for (std::size_t k = 0; !before && !crossed && k + 1 < pathPoints.size(); ++k) {
                b2Transform from = BodyTransformAt(ob, pathTimes[k]);
                b2Transform to = BodyTransformAt(ob, pathTimes[k + 1]);
                b2Vec2 relative = ToB2(pathPoints[k + 1] - pathPoints[k]) - (to.p - from.p);
                scratchShapesB.clear();
                PlaceCollider(other, from, scratchShapesB);
                PlacedShape selfFrom{&mine.circle, 0, At(pathPoints[k])};
                for (const PlacedShape& s : scratchShapesB) {
                    if (SweepTouches(s, selfFrom, relative)) {
                        crossed = true;
                        break;
                    }
                }
            }
            if (before)
                ++judged;
            ApplyPairState(ci, fi, before, now, crossed);
        }
        // Partners out of reach of the query (moved far, disabled, re-layered).
        if (mine.partners.size() > judged) {
            for (ColliderId partner : std::vector<ColliderId>(mine.partners)) {
                if (std::binary_search(scratchCandidates.begin(), scratchCandidates.end(),
                                       partner.index)) {
                    const ColliderRecord& o = colliders[partner.index];
                    if (ColliderActive(o) && (mine.isTrigger || o.isTrigger) &&
                        def.matrix.Collides(mine.layer, o.layer)) {
                        continue;  // judged above
                    }
                }
                ApplyPairState(ci, partner.index, true, false, false);
            }
        }
    }
}

}  // namespace engine::physics
