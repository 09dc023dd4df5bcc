// Projectile bodies: mirrored bounces at constant speed, moving targets, no tunnelling.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/core/random.h"
#include "tests/engine/physics/test_world.h"

namespace engine::physics {
namespace {

using namespace testing;

// A bullet starts at the origin and flies at one wall; the normal is the face it meets and decides
// which part of the velocity flips.
struct BounceCase {
    const char* name;
    Vector2 wallCenter;
    Vector2 wallSize;
    Vector2 velocity;
    Vector2 normal;  // the wall's face the bullet meets
};

// Failures name the case.
inline void PrintTo(const BounceCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectileBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(ProjectileBounce, MirrorsTheVelocityAndKeepsTheSpeed) {
    const BounceCase& c = GetParam();
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    BodyId wall = AddBox(world, BodyType::Static, c.wallCenter, c.wallSize, kLevel);
    BodyId bullet = AddBullet(world, {0.0f, 0.0f}, c.velocity);
    // Stops at the first hit, so the checks below see the state right after the step that made the
    // contact. The limit ends the loop if the bullet misses.
    for (int i = 0; i < 100 && log.For(bullet, ContactKind::CollisionEnter).empty(); ++i)
        world.Step(kStep);

    auto hits = log.For(bullet, ContactKind::CollisionEnter);
    ASSERT_EQ(hits.size(), 1u);
    const ContactEvent& e = hits[0];
    EXPECT_EQ(e.otherBody, wall);
    EXPECT_EQ(e.otherLayer, kLevel);
    // The event carries the velocity after the bounce: (5, 1) against a normal of (-1, 0) becomes
    // (-5, 1).
    Vector2 mirrored = Vector2::Reflect(c.velocity, c.normal);
    EXPECT_NEAR(e.velocity.x, mirrored.x, 1e-3f);
    EXPECT_NEAR(e.velocity.y, mirrored.y, 1e-3f);
    ASSERT_EQ(e.pointCount, 1);
    EXPECT_NEAR(e.points[0].normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(e.points[0].normal.y, c.normal.y, 1e-4f);
    // The wall sees the same contact with the normal pointing at itself.
    auto wallHits = log.For(wall, ContactKind::CollisionEnter);
    ASSERT_EQ(wallHits.size(), 1u);
    EXPECT_NEAR(wallHits[0].points[0].normal.x, -c.normal.x, 1e-4f);
    // No step has run since the hit, so the exit must be reported in the same step as the enter.
    EXPECT_EQ(log.Count(bullet, ContactKind::CollisionExit, wall), 1);

    // Flies on for a while to show that the speed also holds in free flight after the bounce.
    for (int i = 0; i < 20; ++i)
        world.Step(kStep);
    EXPECT_NEAR(world.GetVelocity(bullet).Length(), c.velocity.Length(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, ProjectileBounce,
    ::testing::Values(
        BounceCase{"RightWallSlow", {2.0f, 0.0f}, {0.05f, 10.0f}, {5.0f, 1.0f}, {-1, 0}},
        BounceCase{"RightWallFast", {2.0f, 0.0f}, {0.05f, 10.0f}, {80.0f, 30.0f}, {-1, 0}},
        BounceCase{"Ceiling", {0.0f, 3.0f}, {10.0f, 0.05f}, {0.0f, 80.0f}, {0, -1}},
        BounceCase{"LeftWallSteep", {-1.0f, 0.0f}, {0.05f, 10.0f}, {-20.0f, 75.0f}, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bullet and box move towards each other, so the box may catch the bullet within a step. The
// bullet has to be pushed out and sent back down.
TEST(Projectile, BouncesOffAKinematicBoxSteppingDown) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    // A piece stepping one row down in 0.05 s (the quickest step) into a rising bullet.
    BodyId piece = AddBox(world, BodyType::Kinematic, {0.0f, 2.0f}, {0.9f, 0.9f}, kPiece);
    BodyId bullet = AddBullet(world, {0.1f, 0.0f}, {0.0f, 5.0f});
    Vector2 target = {0.0f, 2.0f};
    for (int i = 0; i < 40; ++i) {
        if (i < 3)
            target.y -= 1.0f / 3.0f;
        // Called in every step, also once the target has stopped changing after three moves of a
        // third. Those later calls are what the last check on the piece's velocity follows.
        world.MoveTo(piece, target, 0.0f);
        world.Step(kStep);
        // Never inside the box at the end of a step.
        Vector2 p = world.GetPosition(bullet);
        Vector2 b = world.GetPosition(piece);
        // The box is widened by the bullet's radius and the centre tested against it, with 0.01
        // allowed for touching. Both axes must overlap, so a bullet beside or below the box does
        // not count.
        bool inside = std::fabs(p.x - b.x) < 0.45f + kBulletRadius - 0.01f &&
                      std::fabs(p.y - b.y) < 0.45f + kBulletRadius - 0.01f;
        ASSERT_FALSE(inside) << "step " << i;
    }
    EXPECT_NEAR(world.GetPosition(piece).y, 1.0f, 1e-4f);
    auto hits = log.For(bullet, ContactKind::CollisionEnter);
    // More than one hit is allowed, since the piece may still be coming down after the first.
    ASSERT_GE(hits.size(), 1u);
    EXPECT_EQ(hits[0].otherBody, piece);
    EXPECT_NEAR(hits[0].points[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(hits[0].velocity.y, 0.0f);
    EXPECT_LT(world.GetVelocity(bullet).y, 0.0f);
    // The piece was driven by velocity and stands still again after its move.
    EXPECT_EQ(world.GetVelocity(piece), Vector2{});
}

// Materials are given as bounciness, then friction, for both sides of the contact.
struct MaterialCase {
    const char* name;
    PhysicsMaterial bullet;
    PhysicsMaterial wall;
    Vector2 after;  // hitting a right-hand wall at (10, 10)
};

// Failures name the case.
inline void PrintTo(const MaterialCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectileMaterial : public ::testing::TestWithParam<MaterialCase> {};

// Box2D takes the larger bounciness and the square root of the product of the frictions. Friction
// then slows the sliding by at most that factor times the change in speed along the normal.
TEST_P(ProjectileMaterial, BouncinessAndFrictionMixAsBox2DDoes) {
    const MaterialCase& c = GetParam();
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    BodyDef wd;
    wd.position = {1.0f, 0.0f};
    BodyId wall = world.CreateBody(wd);
    ColliderDef box;
    box.shape = ShapeType::Box;
    box.size = {0.1f, 10.0f};
    box.layer = kLevel;
    box.material = c.wall;
    world.AddCollider(wall, box);
    BodyDef bd;
    bd.type = BodyType::Projectile;
    bd.velocity = {10.0f, 10.0f};
    bd.gravityScale = 0.0f;
    BodyId bullet = world.CreateBody(bd);
    ColliderDef circle;
    circle.radius = kBulletRadius;
    circle.layer = kBullet;
    circle.material = c.bullet;
    world.AddCollider(bullet, circle);
    // Stops with the first contact, so the velocity is that of one bounce.
    for (int i = 0; i < 10 && log.For(bullet, ContactKind::CollisionEnter).empty(); ++i)
        world.Step(kStep);
    auto hits = log.For(bullet, ContactKind::CollisionEnter);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].velocity.x, c.after.x, 1e-3f);
    EXPECT_NEAR(hits[0].velocity.y, c.after.y, 1e-3f);
}

// SomeFriction: x goes from 10 to -10, a change of 20, and 0.25 of it takes 5 off y. DeadAndRough:
// bounciness 0 stops x, a change of 10, and friction is the root of 0.25 times 1, or 0.5, which
// also takes 5.
INSTANTIATE_TEST_SUITE_P(
    Mixes, ProjectileMaterial,
    ::testing::Values(
        MaterialCase{"BouncyFrictionlessBullet", {1.0f, 0.0f}, {0.0f, 0.4f}, {-10.0f, 10.0f}},
        MaterialCase{"RoughBothSides", {1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, 0.0f}},
        MaterialCase{"SomeFriction", {1.0f, 0.25f}, {1.0f, 0.25f}, {-10.0f, 5.0f}},
        MaterialCase{"DeadAndRough", {0.0f, 0.25f}, {0.0f, 1.0f}, {0.0f, 5.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TunnelCase {
    const char* name;
    float speed;
    // False in the cases that leave it out, which then run on a board that stands still.
    bool piecesAdvance = false;  // the board steps down and back while bullets fly
};

// Failures name the case.
inline void PrintTo(const TunnelCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectileTunnelling : public ::testing::TestWithParam<TunnelCase> {};

// A full board of pieces, a few shields and thin walls, many bullets, thousands of
// steps: every bullet stays in the arena, outside every solid, at its speed.
TEST_P(ProjectileTunnelling, NoBulletEverPassesThroughASolid) {
    const float speed = GetParam().speed;
    PhysicsWorld world(GameWorld());
    const Vector2 min{0.0f, 0.0f};
    const Vector2 max{6.0f, 12.0f};
    AddArena(world, min, max, 0.05f);
    std::vector<BodyId> pieces;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 6; ++col) {
            // Row 0 is centred at 11.5 and row 8 at 3.5, so the board's lower edge is at 3.05.
            Vector2 c{0.5f + col, 11.5f - row};
            // Spreads the round shields in diagonals through the board: 8 of its 54 places.
            if ((row + col) % 7 == 3) {
                BodyDef bd;
                bd.type = BodyType::Kinematic;
                bd.position = c;
                BodyId shield = world.CreateBody(bd);
                ColliderDef cd;
                cd.radius = 0.45f;
                cd.layer = kShield;
                cd.material = {1.0f, 0.0f};
                world.AddCollider(shield, cd);
                pieces.push_back(shield);
            } else {
                pieces.push_back(AddBox(world, BodyType::Kinematic, c, {0.9f, 0.9f}, kPiece));
            }
        }
    }
    // A thin wall in the open area below the board.
    AddBox(world, BodyType::Static, {3.0f, 1.5f}, {2.0f, 0.05f}, kLevel);
    // A fixed seed gives the same bullets in each run, so a failure can be repeated.
    Random::InitState(1);
    std::vector<BodyId> bullets;
    for (int i = 0; i < 24; ++i) {
        float a = Random::Range(0.0f, 360.0f);
        Vector2 v = Vector2{1.0f, 0.0f}.Rotated(a) * speed;
        // The starting band lies between the thin wall, whose top is at 1.525, and the board's
        // lower edge at 3.05, so no bullet begins inside a solid.
        bullets.push_back(
            AddBullet(world, {Random::Range(0.3f, 5.7f), Random::Range(2.0f, 2.8f)}, v));
    }
    // Bullets are left out of the mask, or the query at a bullet's position would find the bullet
    // itself.
    const QueryFilter solids{LayerBit(kLevel) | LayerBit(kPiece) | LayerBit(kShield), false};
    ColliderId inside[4];
    for (int step = 0; step < 2000; ++step) {
        if (GetParam().piecesAdvance) {
            // Down and back at 20 units/s, the fastest a piece steps (a row in 0.05 s).
            float dy = (step / 3) % 2 == 0 ? -0.4f : 0.4f;
            // Three steps down by 0.4 and three back up. The board drops by 1.2 at most, to a
            // lower edge of 1.85, which stays clear of the thin wall, and it does not rise above
            // its starting place.
            for (BodyId piece : pieces) {
                Vector2 at = world.GetPosition(piece);
                world.MoveTo(piece, {at.x, at.y + dy}, 0.0f);
            }
        }
        world.Step(kStep);
        for (BodyId b : bullets) {
            Vector2 p = world.GetPosition(b);
            ASSERT_TRUE(p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y)
                << "escaped at step " << step;
            // The radius is cut by 0.01 so that a bullet just touching a surface does not count as
            // inside it.
            ASSERT_EQ(world.OverlapCircle(p, kBulletRadius - 0.01f, solids, inside), 0)
                << "inside a solid at step " << step;
            if (!GetParam().piecesAdvance) {
                // The tolerance grows with the speed: 0.08 at 80 units/s and 0.005 at 5.
                ASSERT_NEAR(world.GetVelocity(b).Length(), speed, speed * 1e-3f);
            } else {
                // A moving piece adds its own speed to the rebound; the game's bullet
                // keeps its speed each step.
                world.SetVelocity(b, world.GetVelocity(b).Normalized() * speed);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, ProjectileTunnelling,
                         ::testing::Values(TunnelCase{"Slow", 5.0f}, TunnelCase{"Fast", 80.0f},
                                           TunnelCase{"SixteenTimes", 150.0f},
                                           TunnelCase{"FastOnAMovingBoard", 80.0f, true},
                                           TunnelCase{"SlowOnAMovingBoard", 5.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The walls' inner faces stand at -0.475 and 0.475. The bullet flies right first, so the right
// wall must be reported before the left one although both contacts fall within one call to Step.
TEST(Projectile, ContactsWithinOneStepAreAllReportedInOrder) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    // A narrow corridor: at this speed the bullet meets both walls in a single step.
    BodyId left = AddBox(world, BodyType::Static, {-0.5f, 0.0f}, {0.05f, 10.0f}, kLevel);
    BodyId right = AddBox(world, BodyType::Static, {0.5f, 0.0f}, {0.05f, 10.0f}, kLevel);
    BodyId bullet = AddBullet(world, {0.0f, 0.0f}, {60.0f, 10.0f});
    world.Step(kStep);
    auto hits = log.For(bullet, ContactKind::CollisionEnter);
    // A third contact in the same step is allowed; the first two settle the order.
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].otherBody, right);
    EXPECT_EQ(hits[1].otherBody, left);
    // The walls are upright, so the bounces turn x and leave the upward motion as it was.
    EXPECT_GT(world.GetVelocity(bullet).y, 0.0f);
    EXPECT_NEAR(world.GetVelocity(bullet).Length(), Vector2(60.0f, 10.0f).Length(), 1e-3f);
    Vector2 p = world.GetPosition(bullet);
    EXPECT_GT(p.x, -0.5f + kBulletRadius);
    EXPECT_LT(p.x, 0.5f - kBulletRadius);
}

// A projectile body refuses a box and hands back an invalid id, so callers need to check the id
// they get.
TEST(Projectile, OnlyCircleCollidersAreTaken) {
    PhysicsWorld world(GameWorld());
    BodyId bullet = AddBullet(world, {}, {});
    ColliderDef box;
    box.shape = ShapeType::Box;
    EXPECT_FALSE(world.AddCollider(bullet, box).IsValid());
}

}  // namespace
}  // namespace engine::physics
