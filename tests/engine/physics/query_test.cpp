// Circle casts and circle overlaps: ordering, masks, buffers, started inside, triggers.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/physics/test_world.h"

namespace engine::physics {
namespace {

using namespace testing;

// Checks circle casts and circle overlaps against one small fixed scene of three solid boxes and
// one trigger box along +x. The fixture builds the scene and keeps the ids, and the tests compare
// the colliders, distances and counts that the world returns with values worked out from the box
// sizes. No test here calls Step, so the queries must see bodies as soon as they are created or
// moved. Changing a box's position or size shifts the expected numbers in several tests at once.
class Queries : public ::testing::Test {
protected:
    Queries() : world(GameWorld()) {
        // Three solids along +x at increasing distance, a trigger in front of them.
        near =
            AddBox(world, BodyType::Kinematic, {2.0f, 0.0f}, {1.0f, 1.0f}, kPiece, false, &nearC);
        mid = AddBox(world, BodyType::Static, {4.0f, 0.0f}, {1.0f, 1.0f}, kShield, false, &midC);
        // Thin and tall: its left face is at 9.0 - 0.1 = 8.9, which gives the 8.9 in the cast
        // distances.
        far = AddBox(world, BodyType::Static, {9.0f, 0.0f}, {0.2f, 4.0f}, kLevel, false, &farC);
        // The trigger spans x from 0.8 to 1.2, in front of the near box's face at 1.5, so a cast
        // that accepts triggers must report it first.
        zone = AddBox(world, BodyType::Static, {1.0f, 0.0f}, {0.4f, 2.0f}, kWall, true, &zoneC);
    }
    PhysicsWorld world;
    BodyId near, mid, far, zone;
    ColliderId nearC, midC, farC, zoneC;
    // Leaves out kWall, the trigger's layer, so casts with this mask pass through the zone.
    const std::uint32_t aimMask = LayerBit(kLevel) | LayerBit(kPiece) | LayerBit(kShield);
};

TEST_F(Queries, CastReturnsAllHitsNearestFirst) {
    CastHit hits[10];
    int n = world.CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, kUnlimitedDistance,
                             {aimMask, false}, hits);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, nearC);
    EXPECT_EQ(hits[1].collider, midC);
    EXPECT_EQ(hits[2].collider, farC);
    // Distance is how far the circle's centre travels, not where the surface lies: the face is at
    // 1.5 and the radius is 0.25, so the centre stops at 1.25.
    EXPECT_NEAR(hits[0].distance, 1.5f - 0.25f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 8.9f - 0.25f, 1e-3f);
    EXPECT_EQ(hits[1].layer, kShield);
    EXPECT_FALSE(hits[0].startedInside);
}

struct MaskCase {
    const char* name;
    std::uint32_t mask;
    bool triggers;
    int expected;
    // Compared only when at least one hit comes back; cases that expect none put 0 here.
    int firstLayer;
};

// Failures name the case.
inline void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the scene with a parameter, and GoogleTest builds a fresh fixture for each case.
class CastMasks : public Queries, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(CastMasks, FilterByLayerAndTriggerFlag) {
    const MaskCase& c = GetParam();
    CastHit hits[10];
    int n = world.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, 100.0f, {c.mask, c.triggers}, hits);
    ASSERT_EQ(n, c.expected);
    // With no hits the first entry holds no result to compare.
    if (n > 0) {
        EXPECT_EQ(hits[0].layer, c.firstLayer);
    }
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Masks, CastMasks,
    ::testing::Values(MaskCase{"LevelOnly", LayerBit(kLevel), false, 1, kLevel},
                      MaskCase{"PieceAndLevel", LayerBit(kLevel) | LayerBit(kPiece), false, 2,
                               kPiece},
                      MaskCase{"Nothing", 0u, false, 0, 0},
                      MaskCase{"TriggersSkippedByDefault", LayerBit(kWall), false, 0, 0},
                      MaskCase{"TriggersWhenAsked", kAllLayers, true, 4, kWall}),
    [](const auto& info) { return std::string(info.param.name); });

// The first cast has three solids in its path but room for one result, so the count is capped at
// the buffer size and the nearest must be the one kept.
TEST_F(Queries, SmallBufferKeepsTheNearestAndShortCastStopsEarly) {
    CastHit one[1];
    ASSERT_EQ(world.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, kUnlimitedDistance,
                               {aimMask, false}, one),
              1);
    EXPECT_EQ(one[0].collider, nearC);
    CastHit hits[10];
    // The circle meets the near box after 1.4 units and would need 3.4 to reach the mid box, so a
    // limit of 3 gives one hit.
    EXPECT_EQ(world.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, 3.0f, {aimMask, false}, hits), 1);
    EXPECT_EQ(world.CircleCast({0.0f, 0.0f}, 0.1f, {-1.0f, 0.0f}, kUnlimitedDistance,
                               {aimMask, false}, hits),
              0);
}

// The start (2.0, 0.2) lies within the near box. With no surface crossed, the expected normal is
// the cast direction reversed: casting up gives (0, -1), although the closest face is the top one.
TEST_F(Queries, CastStartingInsideReportsDistanceZero) {
    CastHit hits[10];
    int n = world.CircleCast({2.0f, 0.2f}, 0.1f, {0.0f, 1.0f}, 5.0f, {aimMask, false}, hits);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, nearC);
    EXPECT_TRUE(hits[0].startedInside);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].normal, (Vector2{0.0f, -1.0f}));
    // Touching the side from outside is not inside.
    n = world.CircleCast({1.39f, 0.0f}, 0.1f, {0.0f, 1.0f}, 5.0f, {aimMask, false}, hits);
    // The circle's right edge is at 1.49, just short of the face at 1.5, and it moves parallel to
    // that face.
    EXPECT_EQ(n, 0);
}

TEST_F(Queries, NormalsNearCornersAreTheSurfaceNormal) {
    // Grazing the near box's lower-left corner from many angles.
    CastHit hits[10];
    for (int i = 0; i < 64; ++i) {
        // Start heights run from -0.8 to -0.17. The lowest path passes about 0.07 from the corner
        // at (1.5, -0.5), within the 0.12 radius, so it meets the corner itself; the highest meets
        // the flat left face.
        float y = -0.8f + 0.01f * i;
        int n = world.CircleCast({0.0f, y}, 0.12f, {1.0f, 0.15f}, 4.0f, {LayerBit(kPiece), false},
                                 hits);
        if (n == 0)
            continue;
        // The cast direction is not of unit length, so it is normalized here: the distance is
        // expected in world units, not in multiples of the vector passed in.
        Vector2 centre = Vector2{0.0f, y} + Vector2{1.0f, 0.15f}.Normalized() * hits[0].distance;
        // The normal runs from the contact point to the circle's centre.
        Vector2 expected = (centre - hits[0].point).Normalized();
        EXPECT_NEAR(hits[0].normal.x, expected.x, 1e-3f);
        EXPECT_NEAR(hits[0].normal.y, expected.y, 1e-3f);
        EXPECT_NEAR((centre - hits[0].point).Length(), 0.12f, 3e-3f);
    }
}

TEST_F(Queries, OverlapFindsTouchedCollidersNearestFirst) {
    ColliderId found[4];
    // Between the near and the mid box, reaching both.
    int n = world.OverlapCircle({3.0f, 0.0f}, 0.6f, {aimMask, false}, found);
    ASSERT_EQ(n, 2);
    // Both faces are 0.5 away from the centre, a tie, so either order is accepted.
    EXPECT_TRUE((found[0] == nearC && found[1] == midC) || (found[0] == midC && found[1] == nearC));
    EXPECT_EQ(world.OverlapCircle({3.0f, 0.0f}, 0.6f, {LayerBit(kShield), false}, found), 1);
    EXPECT_EQ(found[0], midC);
    EXPECT_EQ(world.OverlapCircle({3.0f, 0.0f}, 0.4f, {aimMask, false}, found), 0);
    // This circle lies inside the zone and reaches nothing else, so the trigger flag alone decides
    // between 0 and 1.
    EXPECT_EQ(world.OverlapCircle({1.0f, 0.0f}, 0.1f, {kAllLayers, false}, found), 0);
    EXPECT_EQ(world.OverlapCircle({1.0f, 0.0f}, 0.1f, {kAllLayers, true}, found), 1);
    EXPECT_EQ(found[0], zoneC);
    ColliderId two[2];
    // The radius reaches all four colliders, but the count stops at the two that fit.
    EXPECT_EQ(world.OverlapCircle({3.0f, 0.0f}, 10.0f, {kAllLayers, true}, two), 2);
}

TEST_F(Queries, ProjectilesAndMovedBodiesAreSeen) {
    ColliderId bulletC;
    AddBullet(world, {0.0f, 3.0f}, {}, kBullet, 0.12f, &bulletC);
    ColliderId found[4];
    ASSERT_EQ(world.OverlapCircle({0.0f, 3.1f}, 0.05f, {LayerBit(kBullet), false}, found), 1);
    EXPECT_EQ(found[0], bulletC);
    // Lifts the near box to y 4.5 to 5.5, clear of the cast along y = 0. No step runs in between,
    // so the query must use the new place at once.
    world.SetTransform(near, {2.0f, 5.0f}, 0.0f);
    CastHit hits[10];
    int n = world.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, kUnlimitedDistance, {aimMask, false},
                             hits);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider, midC);
}

TEST_F(Queries, BadArgumentsAreRefused) {
    LogCapture log;
    CastHit hits[2];
    ColliderId found[2];
    EXPECT_EQ(world.CircleCast({}, -1.0f, {1.0f, 0.0f}, 1.0f, {}, hits), 0);
    EXPECT_EQ(world.OverlapCircle({}, -1.0f, {}, found), 0);
    // One error for each refused call; a negative radius must be reported as well as give no
    // results.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Queries, DebugDrawingShowsCollidersAndCasts) {
    DebugLines lines;
    world.DrawDebug(lines);
    EXPECT_TRUE(lines.Lines().empty());
    // Enabled before the cast, because the cast has to be recorded for the next DrawDebug to show
    // it.
    world.SetDebugDrawEnabled(true);
    CastHit hits[2];
    world.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, 10.0f, {}, hits);
    world.DrawDebug(lines);
    // Four boxes of four edges, the cast's line and circle, and hit marks.
    EXPECT_GT(lines.Lines().size(), 16u + 1u + 12u);
    // Taken before Clear, so the second drawing can be compared with the one that included the
    // cast.
    std::size_t first = lines.Lines().size();
    lines.Clear();
    world.DrawDebug(lines);
    EXPECT_LT(lines.Lines().size(), first);  // casts are drawn once
}

}  // namespace
}  // namespace engine::physics
