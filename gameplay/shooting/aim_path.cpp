// aim_path.cpp -- the cast walk of the aim preview.
#include "gameplay/shooting/aim_path.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gameplay/board/layers.h"

namespace Ombrel::Gameplay {

namespace phys = engine::physics;

// Predicts the route of a round bullet by casting a circle through the physics world, reflecting
// it at each contact and turning the corners into a drawable line. ComputeAimPath repeats cast,
// choice of hit, reflection and step-off until it has enough points, meets nothing or has no
// direction. AimLinePoints takes the resulting corner list. No state survives a call, so many
// angles can be tried independently.
std::uint32_t AimPathLayerMask() {
    return phys::LayerBit(Layers::Level) | phys::LayerBit(Layers::Piece) |
           phys::LayerBit(Layers::Shield);
}

namespace {

// Vectors too short to normalise become exactly zero, which the walk in ComputeAimPath tests for
// as its stop signal.
engine::Vector2 NormalizedOrZero(engine::Vector2 v) {
    const float len = v.Length();
    return len < 0.00001f ? engine::Vector2{} : v / len;
}

bool Contains(const std::vector<phys::ColliderId>& list, phys::ColliderId id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

AimPath ComputeAimPath(const phys::PhysicsWorld& world, const AimPathQuery& query) {
    AimPath path;
    phys::QueryFilter filter;
    filter.layerMask = AimPathLayerMask();
    const float r = query.bulletRadius;
    engine::Vector2 p = query.origin;
    engine::Vector2 d = NormalizedOrZero(query.direction);
    path.points.push_back(p);
    std::vector<phys::ColliderId> pastColliders;
    std::array<phys::CastHit, 10> hits{};
    std::array<phys::ColliderId, 4> overlaps{};

    // The start already counts as a point, so numberOfPoints 4 allows three casts, and 1 or less
    // returns the start alone.
    for (int i = 1; i < query.numberOfPoints; ++i) {
        if (d.x == 0.0f && d.y == 0.0f)
            break;
        const int count = world.CircleCast(p, r, d, phys::kUnlimitedDistance, filter, hits);
        if (count <= 0)
            break;
        int chosen = 0;
        // Only the first segment pierces. If no wall or gap ends the group, the last hit found
        // becomes the contact.
        if (i == 1 && query.piercing) {
            chosen = count - 1;
            for (int k = 0; k < count; ++k) {
                const phys::CastHit& h = hits[static_cast<std::size_t>(k)];
                if (h.layer == Layers::Level) {
                    chosen = k;
                    break;
                }
                if (k > 0) {
                    // Places the bullet at its contact with this hit and looks for colliders
                    // already passed. Touching none means a gap lies between, so the pierced group
                    // has ended and this hit is the one that deflects.
                    const int n = world.OverlapCircle(h.point + h.normal * r, r, filter, overlaps);
                    bool touchesPast = false;
                    for (int o = 0; o < n; ++o) {
                        if (Contains(pastColliders, overlaps[static_cast<std::size_t>(o)]))
                            touchesPast = true;
                    }
                    if (!touchesPast) {
                        chosen = k;
                        break;
                    }
                }
                if (pastColliders.size() < 3) {
                    pastColliders.push_back(h.collider);
                } else {
                    pastColliders.insert(pastColliders.begin(), h.collider);
                    pastColliders.resize(3);
                }
                path.passedThrough.push_back(h.collider);
            }
        }
        const phys::CastHit& h = hits[static_cast<std::size_t>(chosen)];
        const engine::Vector2 n = h.normal;
        d = NormalizedOrZero(engine::Vector2::Reflect(d, n));
        const engine::Vector2 point = h.point + n * r;
        path.points.push_back(point);
        path.contacts.push_back(h.collider);
        float lift = engine::Vector2::Dot(d, n);
        if (std::fabs(lift) < 0.0001f)
            lift = 1.0f;
        // Dividing by lift, the cosine between the new direction and the normal, clears the
        // surface by 1.1 radii at any angle, so the next cast does not start in contact. With r
        // 0.5 at 45 degrees the step is about 0.78 and the clearance 0.55. A grazing lift near
        // zero was replaced by 1 to keep the step finite.
        p = point + d * (r * 1.1f / lift);
    }
    return path;
}

std::vector<engine::Vector3> AimLinePoints(const std::vector<engine::Vector2>& path) {
    std::vector<engine::Vector3> out;
    if (path.empty())
        return out;
    const int e = static_cast<int>(path.size()) - 1;
    for (int j = 0; j < e; ++j) {
        const engine::Vector2 a = path[static_cast<std::size_t>(j)];
        const engine::Vector2 b = path[static_cast<std::size_t>(j + 1)];
        const float len = engine::Vector2::Distance(a, b);
        if (len <= 0.0f)
            continue;
        // The fraction of the segment that covers 0.1 units. A length of 10 gives 0.01, so eleven
        // points at each end; a length of 0.5 gives 0.2, so only the points at 0 and 0.9.
        const float f = 0.1f / len;
        auto add = [&](float t) {
            t = std::clamp(t, 0.0f, 1.0f);
            const engine::Vector2 q = engine::Vector2::Lerp(a, b, t);
            out.push_back({q.x, q.y, 0.0f});
        };
        // Counted steps rather than accumulated fractions keep the point count exact.
        for (int k = 0; static_cast<float>(k) * f <= 0.1f + 1e-6f; ++k) add(static_cast<float>(k) * f);
        for (int k = 0; 0.9f + static_cast<float>(k) * f <= 1.0f + 1e-6f; ++k)
            add(0.9f + static_cast<float>(k) * f);
    }
    // Short segments may stop before their end, so the last corner is added explicitly.
    const engine::Vector2 last = path.back();
    out.push_back({last.x, last.y, 0.0f});
    return out;
}

}  // namespace Ombrel::Gameplay
