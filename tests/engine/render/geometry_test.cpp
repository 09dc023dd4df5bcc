// geometry_test.cpp -- tessellation of lines, discs, rings and radial fills.
#include "engine/render/geometry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Builds meshes with the geometry functions and judges them by covered area, vertex positions,
// colours and texture coordinates. Area adds up the triangles of an indexed mesh, so most shapes
// can be compared with a formula or a count without fixing how they are cut up. It expects whole
// triples of indices, and overlapping triangles count twice, so overlap shows up as too much area.
float Area(const Mesh& mesh) {
    float total = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position;
        Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
        // Half the cross product of two edges is the triangle's area; the absolute value makes the
        // winding irrelevant.
        total += std::fabs(Vector2::Cross(b - a, c - a)) * 0.5f;
    }
    return total;
}

TEST(Geometry, StraightLineCoversLengthTimesWidth) {
    Mesh mesh;
    // Width 10 at both ends over a length of 100 gives 1000, from one quad of two triangles.
    geometry::AppendPolyline(mesh, {{0, 0}, {100, 0}}, {10, 10});
    EXPECT_EQ(mesh.TriangleCount(), 2);
    EXPECT_NEAR(Area(mesh), 1000.0f, 0.5f);
}

TEST(Geometry, LineWidthAndColourBlendFromStartToEnd) {
    Mesh mesh;
    PolylineStyle style{20, 0, Color::Red(), Color::Blue()};
    geometry::AppendPolyline(mesh, {{0, 0}, {50, 0}, {100, 0}}, style);
    // Two vertices for each of the three points, one on either side of the line.
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_NEAR(Vector2::Distance(mesh.vertices[0].position, mesh.vertices[1].position), 20, 1e-3);
    // Halfway along, the width is halfway from 20 to 0, and red has likewise dropped from 1 to
    // 0.5.
    EXPECT_NEAR(Vector2::Distance(mesh.vertices[2].position, mesh.vertices[3].position), 10, 1e-3);
    EXPECT_NEAR(Vector2::Distance(mesh.vertices[4].position, mesh.vertices[5].position), 0, 1e-3);
    EXPECT_EQ(mesh.vertices[0].color, Color::Red());
    EXPECT_EQ(mesh.vertices[5].color, Color::Blue());
    EXPECT_NEAR(mesh.vertices[2].color.r, 0.5f, 1e-3);
}

TEST(Geometry, TiledLineRepeatsTextureAlongItsLength) {
    Mesh mesh;
    PolylineStyle style;
    style.tileLength = 25;
    geometry::AppendPolyline(mesh, {{0, 0}, {100, 0}}, style);
    // 100 long at 25 per tile makes four repeats, so u ends at 4 and not at 1.
    EXPECT_FLOAT_EQ(mesh.vertices.back().uv.x, 4.0f);
}

TEST(Geometry, DegenerateLinesAddNothing) {
    Mesh mesh;
    geometry::AppendPolyline(mesh, {}, {});
    geometry::AppendPolyline(mesh, {{5, 5}}, {});
    // Two equal points have no direction to set the width across, so they count as no line.
    geometry::AppendPolyline(mesh, {{5, 5}, {5, 5}}, {});
    EXPECT_TRUE(mesh.vertices.empty());
}

TEST(Geometry, DiscAndRingAreasApproachTheCircle) {
    Mesh disc;
    geometry::AppendDisc(disc, {0, 0}, 50, Color::White(), 96);
    // A 96-sided polygon inscribed in a circle lacks about 0.07 % of its area, well within the 1 %
    // allowed.
    EXPECT_NEAR(Area(disc), kPi * 2500, kPi * 2500 * 0.01f);
    Mesh ring;
    geometry::AppendRing(ring, {0, 0}, 30, 50, Color::White(), 96);
    EXPECT_NEAR(Area(ring), kPi * (2500 - 900), kPi * 1600 * 0.01f);
}

TEST(Geometry, RadialFillCoversItsShareOfTheRect) {
    Rect rect{0, 0, 100, 60};
    for (float amount : {0.0f, 0.125f, 0.25f, 0.3f, 0.5f, 0.77f, 1.0f}) {
        Mesh mesh;
        geometry::AppendRadialFill(mesh, rect, {0, 0, 1, 1}, amount, 0, true, Color::White());
        // Area swept from "up" clockwise is not linear in the angle for a non-square
        // rect; compare with a fine numerical estimate instead.
        int inside = 0, total = 0;
        // Samples the centres of 1 x 1 cells; the half offsets also keep every sample off the
        // rect's centre, where the angle is undefined.
        for (float y = 0.5f; y < 60; y += 1) {
            for (float x = 0.5f; x < 100; x += 1) {
                // With y pointing down, these arguments give 0 for up and 90 for right, so the
                // angle grows clockwise.
                float a = std::atan2(x - 50, -(y - 30)) * kRad2Deg;
                if (a < 0)
                    a += 360;
                // At 0.125 the sweep is 45 degrees: a triangle of 30 x 30 / 2 = 450, not an eighth
                // of 6000, which is 750.
                inside += a < 360 * amount ? 1 : 0;
                ++total;
            }
        }
        // Multiplying by the float first avoids an integer division that would give 0 for every
        // partial fill.
        EXPECT_NEAR(Area(mesh), 6000.0f * inside / total, 60.0f) << "amount " << amount;
    }
}

TEST(Geometry, RadialFillUvFollowsPosition) {
    Mesh mesh;
    geometry::AppendRadialFill(mesh, {10, 10, 100, 100}, {0.5f, 0, 0.5f, 1}, 0.5f, 0, true,
                               Color::White());
    for (const Vertex& v : mesh.vertices) {
        // The uv rect is the right half of the texture: a vertex at x = 60 lies halfway across and
        // gets u = 0.75.
        EXPECT_NEAR(v.uv.x, 0.5f + (v.position.x - 10) / 100 * 0.5f, 1e-4);
        EXPECT_NEAR(v.uv.y, (v.position.y - 10) / 100, 1e-4);
    }
}

}  // namespace
}  // namespace engine
