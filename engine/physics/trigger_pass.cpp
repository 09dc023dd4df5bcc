// trigger_pass.cpp -- trigger overlaps of Box2D bodies, found by swept tests after
// the step. Box2D's own sensors miss fast bodies, report a step late and never pair
// kinematic with static bodies; pieces stepping onto a mine need exactly that.
//
// A collider is tested when its body moved during the step or when it is new,
// re-layered or moved by hand. Pairs of two static bodies never report.
#include <algorithm>

#include "engine/physics/world_internal.h"

namespace engine::physics {

void PhysicsWorld::Impl::ApplyPairState(std::uint32_t a, std::uint32_t b, bool before,
                                        bool overlapsNow, bool crossed) {
    ColliderRecord& ca = colliders[a];
    ColliderRecord& cb = colliders[b];
    ColliderId ia = ColliderIdOf(a);
    ColliderId ib = ColliderIdOf(b);
    if (!before && overlapsNow) {
        ca.partners.push_back(ib);
        cb.partners.push_back(ia);
        RecordTrigger(ContactKind::TriggerEnter, a, b);
    } else if (!before && crossed) {
        // In and out within one step: both are still reported.
        RecordTrigger(ContactKind::TriggerEnter, a, b);
        RecordTrigger(ContactKind::TriggerExit, a, b);
    } else if (before && !overlapsNow) {
        RemovePartner(ca, ib);
        RemovePartner(cb, ia);
        RecordTrigger(ContactKind::TriggerExit, a, b);
    }
}

void PhysicsWorld::Impl::TriggerPass() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    const float grow = maxDisplacement + kTouchTolerance;
    for (std::uint32_t bi = 0; bi < bodies.size(); ++bi) {
        const BodyRecord& b = bodies[bi];
        if (!b.alive || !b.b2 || !b.enabled)
            continue;
        bool moved = b.type != BodyType::Static &&
                     (BodyPosition(b) != b.prevPosition || BodyAngle(b) != b.prevAngle);
        for (std::uint32_t ci : b.colliders) {
            const ColliderRecord& c = colliders[ci];
            if (!moved && !b.dirty && !c.dirty)
                continue;
            b2AABB box = ColliderAabb(c, BodyTransformAt(b, 0.0f));
            box.Combine(ColliderAabb(c, BodyTransformAt(b, 1.0f)));
            box.lowerBound -= b2Vec2(grow, grow);
            box.upperBound += b2Vec2(grow, grow);
            QueryColliders(box, scratchCandidates);
            for (std::uint32_t fi : scratchCandidates) {
                if (colliders[fi].body == bi)
                    continue;
                if (!c.isTrigger && !colliders[fi].isTrigger)
                    continue;
                pairs.emplace_back(std::min(ci, fi), std::max(ci, fi));
            }
            for (ColliderId p : c.partners) {
                pairs.emplace_back(std::min(ci, p.index), std::max(ci, p.index));
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

    for (auto [a, b] : pairs) {
        const ColliderRecord& ca = colliders[a];
        const ColliderRecord& cb = colliders[b];
        const BodyRecord& ba = bodies[ca.body];
        const BodyRecord& bb = bodies[cb.body];
        // Projectiles judge their own pairs while they fly.
        if (!ba.b2 || !bb.b2)
            continue;
        bool before = HasPartner(ca, ColliderIdOf(b));
        bool relevant = ColliderActive(ca) && ColliderActive(cb) &&
                        (ca.isTrigger || cb.isTrigger) && def.matrix.Collides(ca.layer, cb.layer) &&
                        !(ba.type == BodyType::Static && bb.type == BodyType::Static);
        if (!relevant) {
            ApplyPairState(a, b, before, false, false);
            continue;
        }
        scratchShapesA.clear();
        scratchShapesB.clear();
        PlaceCollider(ca, BodyTransformAt(ba, 1.0f), scratchShapesA);
        PlaceCollider(cb, BodyTransformAt(bb, 1.0f), scratchShapesB);
        bool now = false;
        for (const PlacedShape& sa : scratchShapesA) {
            for (const PlacedShape& sb : scratchShapesB)
                now = now || TriggerOverlap(sa, sb);
        }
        bool crossed = now;
        if (!before && !now) {
            b2Transform fromA = BodyTransformAt(ba, 0.0f);
            b2Transform fromB = BodyTransformAt(bb, 0.0f);
            b2Vec2 relative =
                (ToB2(BodyPosition(bb)) - fromB.p) - (ToB2(BodyPosition(ba)) - fromA.p);
            scratchShapesA.clear();
            scratchShapesB.clear();
            PlaceCollider(ca, fromA, scratchShapesA);
            PlaceCollider(cb, fromB, scratchShapesB);
            for (const PlacedShape& sa : scratchShapesA) {
                for (const PlacedShape& sb : scratchShapesB) {
                    crossed = crossed || SweepTouches(sa, sb, relative);
                }
            }
        }
        ApplyPairState(a, b, before, now, crossed);
    }
}

}  // namespace engine::physics
