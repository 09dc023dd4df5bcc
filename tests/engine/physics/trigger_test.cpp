// Triggers: swept crossings for fast bullets and bodies, piercing, run-time triggers.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/engine/physics/test_world.h"

namespace engine::physics {
namespace {

using namespace testing;

struct BoundaryCase {
    const char* name;
    float speed;
};

// Failures name the case.
inline void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << c.name;
}

class BottomBoundary : public ::testing::TestWithParam<BoundaryCase> {};

// A thin trigger strip at the bottom; bullets come down at many angles and entry
// points. Each must enter it exactly once, however fast.
TEST_P(BottomBoundary, EveryFallingBulletEntersTheTriggerOnce) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    BodyId strip = AddBox(world, BodyType::Static, {0.0f, -5.0f}, {60.0f, 0.2f}, kWall, true);
    std::vector<BodyId> bullets;
    for (int i = 0; i < 32; ++i) {
        Vector2 dir = Vector2{0.0f, -1.0f}.Rotated(-70.0f + 140.0f * static_cast<float>(i) / 31.0f);
        // Staggered heights so the crossing falls at every phase of a step.
        bullets.push_back(AddBullet(world, {-3.0f + 0.2f * i, 0.037f * i}, dir * GetParam().speed));
    }
    for (int step = 0; step < 400; ++step)
        world.Step(kStep);
    for (BodyId b : bullets) {
        EXPECT_EQ(log.Count(b, ContactKind::TriggerEnter, strip), 1);
        EXPECT_EQ(log.Count(strip, ContactKind::TriggerEnter, b), 1);
        EXPECT_EQ(log.Count(b, ContactKind::TriggerExit, strip), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, BottomBoundary,
                         ::testing::Values(BoundaryCase{"Slow", 5.0f}, BoundaryCase{"Fast", 80.0f},
                                           BoundaryCase{"VeryFast", 300.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PierceCase {
    const char* name;
    float speed;
};

// Failures name the case.
inline void PrintTo(const PierceCase& c, std::ostream* os) {
    *os << c.name;
}

class Piercing : public ::testing::TestWithParam<PierceCase> {};

// A sniper bullet (passing pieces) with a trigger circle of its own flies through two
// touching boxes: one enter and one exit for each box, enters before exits.
TEST_P(Piercing, TwoTouchingBoxesGiveOneEnterAndOneExitEach) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    BodyId first = AddBox(world, BodyType::Kinematic, {0.0f, 2.0f}, {1.0f, 1.0f}, kPiece);
    BodyId second = AddBox(world, BodyType::Kinematic, {0.0f, 3.0f}, {1.0f, 1.0f}, kPiece);
    ColliderId solid;
    BodyId bullet = AddBullet(world, {0.1f, 0.0f}, {0.0f, GetParam().speed}, kSniperBullet,
                              kBulletRadius, &solid);
    ColliderDef trigger;
    trigger.radius = kBulletRadius;
    trigger.isTrigger = true;
    trigger.layer = kDefault;
    ColliderId sensor = world.AddCollider(bullet, trigger);
    ASSERT_TRUE(sensor.IsValid());
    for (int step = 0; step < 100; ++step)
        world.Step(kStep);

    for (BodyId box : {first, second}) {
        EXPECT_EQ(log.Count(bullet, ContactKind::TriggerEnter, box), 1);
        EXPECT_EQ(log.Count(bullet, ContactKind::TriggerExit, box), 1);
        EXPECT_EQ(log.Count(box, ContactKind::TriggerEnter, bullet), 1);
        EXPECT_EQ(log.Count(bullet, ContactKind::CollisionEnter, box), 0);
    }
    std::vector<BodyId> order;
    for (const ContactEvent& e : log.events) {
        if (e.body == bullet) {
            EXPECT_EQ(e.collider, sensor);
            order.push_back(e.otherBody);
        }
    }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], first);
    EXPECT_EQ(log.For(bullet, ContactKind::TriggerEnter).size(), 2u);
    // Going the whole way shows the bullet's solid circle never met the pieces.
    EXPECT_GT(world.GetPosition(bullet).y, 4.0f);
    (void)solid;
}

INSTANTIATE_TEST_SUITE_P(Speeds, Piercing,
                         ::testing::Values(PierceCase{"Slow", 5.0f}, PierceCase{"Fast", 80.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Triggers, FastDynamicBodyCrossingAStaticTriggerIsSeen) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    // A rocket at 90 u/s crosses a 0.4 trigger inside one step.
    BodyId mine = AddBox(world, BodyType::Static, {0.0f, 3.0f}, {0.4f, 0.4f}, kDefault, true);
    BodyDef bd;
    bd.type = BodyType::Dynamic;
    bd.position = {0.0f, 0.0f};
    bd.velocity = {0.0f, 90.0f};
    bd.gravityScale = 0.0f;
    BodyId rocket = world.CreateBody(bd);
    ColliderDef cd;
    cd.shape = ShapeType::Box;
    cd.size = {0.1f, 0.3f};
    cd.layer = kPiece;
    world.AddCollider(rocket, cd);
    for (int step = 0; step < 10; ++step)
        world.Step(kStep);
    EXPECT_EQ(log.Count(mine, ContactKind::TriggerEnter, rocket), 1);
    EXPECT_EQ(log.Count(mine, ContactKind::TriggerExit, rocket), 1);
}

TEST(Triggers, KinematicPieceSteppingOntoAStaticTriggerEnters) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    BodyId mine = AddBox(world, BodyType::Static, {0.0f, 0.0f}, {0.3f, 0.3f}, kDefault, true);
    BodyId piece = AddBox(world, BodyType::Kinematic, {0.0f, 1.0f}, {0.9f, 0.9f}, kPiece);
    world.Step(kStep);
    EXPECT_TRUE(log.events.empty());
    for (int step = 0; step < 10; ++step) {
        world.MoveTo(piece, {0.0f, 1.0f - 0.1f * (step + 1)}, 0.0f);
        world.Step(kStep);
    }
    EXPECT_EQ(log.Count(mine, ContactKind::TriggerEnter, piece), 1);
    EXPECT_EQ(log.Count(piece, ContactKind::TriggerEnter, mine), 1);
    EXPECT_EQ(log.Count(mine, ContactKind::TriggerExit, piece), 0);
}

TEST(Triggers, TriggerCreatedAtRunTimeSeesWhatItOverlapsAtOnce) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    BodyId piece = AddBox(world, BodyType::Kinematic, {0.0f, 0.0f}, {0.9f, 0.9f}, kPiece);
    world.Step(kStep);
    // An explosion appears over the resting piece.
    BodyId blast = AddBox(world, BodyType::Static, {0.5f, 0.0f}, {1.0f, 1.0f}, kDefault, true);
    world.Step(kStep);
    EXPECT_EQ(log.Count(blast, ContactKind::TriggerEnter, piece), 1);
    world.Step(kStep);
    EXPECT_EQ(log.Count(blast, ContactKind::TriggerEnter, piece), 1);
    // Destroying the piece ends the pair for the survivor.
    world.DestroyBody(piece);
    world.Step(kStep);
    EXPECT_EQ(log.Count(blast, ContactKind::TriggerExit, piece), 1);
}

TEST(Triggers, TwoStaticBodiesNeverPair) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    AddBox(world, BodyType::Static, {0.0f, 0.0f}, {1.0f, 1.0f}, kPiece);
    AddBox(world, BodyType::Static, {0.2f, 0.0f}, {1.0f, 1.0f}, kDefault, true);
    world.Step(kStep);
    EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace engine::physics
