// The world's bodies and the after-step dispatch: order, handlers changing the world,
// layer changes, Box2D contacts, null safety and leaks.
#include <gtest/gtest.h>

#include <cmath>

#include <ostream>

#include "engine/core/log.h"
#include "tests/engine/physics/test_world.h"

namespace engine::physics {
namespace {

using namespace testing;

// Drives whole worlds through Step and checks what the contact handler receives afterwards and how
// bodies have moved. The tests follow one pattern: build bodies with the shared helpers, attach a
// log or handler, step, then compare events, velocities or counts with values traced from the
// geometry. They cover the order of delivery, handlers that change the world while events are
// being delivered, layer changes between steps, and refused or dead arguments. Many distances and
// speeds are picked so that a contact falls within a certain step, so change them together with
// the step counts.
TEST(WorldEvents, DispatchRunsEntersThenExitsThenTriggers) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    AddBox(world, BodyType::Static, {1.0f, 0.0f}, {0.05f, 4.0f}, kLevel);
    AddBox(world, BodyType::Static, {-0.6f, 0.0f}, {0.4f, 4.0f}, kWall, true);
    // Bounces off the wall, then crosses the trigger, all inside one step.
    AddBullet(world, {0.5f, 0.0f}, {120.0f, 0.0f});
    // The bullet travels 120 * 0.02 = 2.4 units. It meets the wall with its centre at 0.855, after
    // 0.355 units, and the rest carries it back to about -1.19, past -0.92, where it has fully
    // left the trigger.
    world.Step(kStep);
    std::vector<ContactKind> kinds;
    for (const ContactEvent& e : log.events) {
        // Runs of the same kind are folded into one entry, since each contact gives an event for
        // both bodies. Only the order of the groups is compared.
        if (kinds.empty() || kinds.back() != e.kind)
            kinds.push_back(e.kind);
    }
    std::vector<ContactKind> expected{ContactKind::CollisionEnter, ContactKind::CollisionExit,
                                      ContactKind::TriggerEnter, ContactKind::TriggerExit};
    EXPECT_EQ(kinds, expected);
}

TEST(WorldEvents, Box2DContactsCarryTheNormalForEachSideAndTheVelocityAfter) {
    WorldDef def = GameWorld();
    PhysicsWorld world(def);
    EventLog log;
    log.Attach(world);
    BodyId floor = AddBox(world, BodyType::Static, {0.0f, 0.0f}, {10.0f, 0.5f}, kLevel);
    BodyDef bd;
    bd.type = BodyType::Dynamic;
    bd.position = {0.0f, 1.0f};
    bd.velocity = {0.0f, -10.0f};
    BodyId ball = world.CreateBody(bd);
    ColliderDef cd;
    cd.radius = 0.2f;
    cd.layer = kBullet;
    cd.material = {1.0f, 0.0f};
    world.AddCollider(ball, cd);
    // The gap of 0.55 closes at 0.2 per step, so about three steps are enough; 20 is a limit that
    // keeps a missed contact from looping forever.
    for (int i = 0; i < 20 && log.For(ball, ContactKind::CollisionEnter).empty(); ++i)
        world.Step(kStep);
    auto hits = log.For(ball, ContactKind::CollisionEnter);
    ASSERT_EQ(hits.size(), 1u);
    // Stops the test before points[0] is read if the event carries no point.
    ASSERT_GE(hits[0].pointCount, 1);
    EXPECT_NEAR(hits[0].points[0].normal.y, 1.0f, 1e-4f);  // out of the floor, toward the ball
    EXPECT_GT(hits[0].velocity.y, 9.0f);                   // already bounced
    auto floorHits = log.For(floor, ContactKind::CollisionEnter);
    ASSERT_EQ(floorHits.size(), 1u);
    // The floor gets its own event for the same contact, with the normal turned round.
    EXPECT_NEAR(floorHits[0].points[0].normal.y, -1.0f, 1e-4f);
}

TEST(WorldEvents, HandlersMayDestroyAndCreateBodies) {
    PhysicsWorld world(GameWorld());
    BodyId target = AddBox(world, BodyType::Kinematic, {2.0f, 0.0f}, {0.9f, 0.9f}, kPiece);
    // Two bullets reach the same piece in the same step.
    BodyId a = AddBullet(world, {1.0f, 0.1f}, {40.0f, 0.0f});
    // The bullets overlap each other, 0.2 apart with radius 0.12, but their layer has no pair with
    // itself. Each reaches the piece's face after 0.43 of the 0.8 units it flies per step.
    BodyId b = AddBullet(world, {1.0f, -0.1f}, {40.0f, 0.0f});
    BodyId replacement;
    int handled = 0;
    std::vector<ContactEvent> seen;
    world.SetContactHandler([&](const ContactEvent& e) {
        seen.push_back(e);
        // Matches just one side of one bullet's hit, so the piece is destroyed once even though
        // the other bullet and the piece have events of their own.
        if (e.kind == ContactKind::CollisionEnter && e.body == a && e.otherBody == target) {
            ++handled;
            world.DestroyBody(target);
            // A wall where the bounced bullets are heading.
            replacement = AddBox(world, BodyType::Static, {-1.0f, 0.0f}, {0.05f, 4.0f}, kLevel);
        }
    });
    world.Step(kStep);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(world.IsAlive(target));
    ASSERT_TRUE(world.IsAlive(replacement));
    // Nothing is delivered to the dead piece nor about it after its destruction.
    bool afterDeath = false;
    // Walks the events in delivery order. Once the event that destroyed the piece has passed, none
    // may be addressed to the piece any more.
    for (const ContactEvent& e : seen) {
        if (afterDeath) {
            EXPECT_NE(e.body, target);
        }
        if (e.body == a && e.otherBody == target)
            afterDeath = true;
    }
    // Drops the events of the first step so that only hits on the new wall are counted below.
    seen.clear();
    for (int i = 0; i < 20; ++i)
        world.Step(kStep);
    int wallHits = 0;
    for (const ContactEvent& e : seen)
        wallHits += e.kind == ContactKind::CollisionEnter && e.otherBody == replacement;
    EXPECT_EQ(wallHits, 2);  // both bullets bounced off the piece, then off the new wall
    // Two bounces turn the bullet twice: right to left at the piece, then left to right at the
    // wall.
    EXPECT_GT(world.GetVelocity(b).x, 0.0f);
}

TEST(WorldEvents, LayerChangeTakesEffectFromTheNextStep) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    ColliderId pieceC;
    BodyId piece =
        AddBox(world, BodyType::Kinematic, {0.0f, 2.0f}, {0.9f, 0.9f}, kPiece, false, &pieceC);
    // Its lower face is at 3.55, so the bullet, at 0.2 units per step, has several steps after
    // leaving the first piece in which to change layer.
    BodyId piece2 = AddBox(world, BodyType::Kinematic, {0.0f, 4.0f}, {0.9f, 0.9f}, kPiece);
    ColliderId bulletC;
    BodyId bullet =
        AddBullet(world, {0.0f, 0.0f}, {0.0f, 10.0f}, kSniperBullet, kBulletRadius, &bulletC);
    // Passes the first piece on the sniper layer...
    while (world.GetPosition(bullet).y < 2.8f)
        world.Step(kStep);
    EXPECT_EQ(log.Count(bullet, ContactKind::CollisionEnter, piece), 0);
    // ...and bounces off the second once back on the bullet layer.
    world.SetLayer(bulletC, kBullet);
    EXPECT_EQ(world.GetLayer(bulletC), kBullet);
    for (int i = 0; i < 20 && log.Count(bullet, ContactKind::CollisionEnter, piece2) == 0; ++i) {
        world.Step(kStep);
    }
    EXPECT_EQ(log.Count(bullet, ContactKind::CollisionEnter, piece2), 1);
    EXPECT_LT(world.GetVelocity(bullet).y, 0.0f);
    // The first piece turns into a shield before the bullet comes back to it.
    world.SetLayer(pieceC, kShield);
    // The bullet comes back down from y = 3.43 to 2.57, the top of the first piece plus its
    // radius, which takes about five steps.
    for (int i = 0; i < 20 && log.Count(bullet, ContactKind::CollisionEnter, piece) == 0; ++i) {
        world.Step(kStep);
    }
    auto hits = log.For(bullet, ContactKind::CollisionEnter);
    // Exactly two hits in the whole flight, the second piece and then the first. The earlier pass
    // through the first piece must not have added one.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].otherBody, piece);
    // The event must carry the layer set after creation, not the one the collider was made with.
    EXPECT_EQ(hits[1].otherLayer, kShield);
    EXPECT_GT(world.GetVelocity(bullet).y, 0.0f);
}

TEST(WorldEvents, LayerChangeEndsABox2DContact) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    ColliderId floorC;
    BodyId floor =
        AddBox(world, BodyType::Static, {0.0f, 0.0f}, {10.0f, 0.5f}, kLevel, false, &floorC);
    BodyDef bd;
    bd.type = BodyType::Dynamic;
    // The box starts at rest on the floor: floor top 0.25 plus half the box's height 0.25 is 0.5.
    bd.position = {0.0f, 0.5f};
    BodyId box = world.CreateBody(bd);
    ColliderDef cd;
    cd.shape = ShapeType::Box;
    cd.size = {0.5f, 0.5f};
    cd.layer = kBullet;
    world.AddCollider(box, cd);
    for (int i = 0; i < 30; ++i) {
        // The world has no gravity, so each step adds 9.81 * 0.02, about 0.2 units/s, by hand.
        // This keeps the box pressed to the floor, and later makes it fall.
        world.SetVelocity(box, world.GetVelocity(box) + Vector2{0.0f, -9.81f * kStep});
        world.Step(kStep);
    }
    // A contact that lasts over many steps is reported as one enter, not one per step.
    EXPECT_EQ(log.Count(box, ContactKind::CollisionEnter, floor), 1);
    float resting = world.GetPosition(box).y;
    EXPECT_NEAR(resting, 0.5f, 0.02f);
    world.SetLayer(floorC, kSniperBullet);  // bullets' layer no longer meets it
    for (int i = 0; i < 30; ++i) {
        world.SetVelocity(box, world.GetVelocity(box) + Vector2{0.0f, -9.81f * kStep});
        world.Step(kStep);
    }
    EXPECT_EQ(log.Count(box, ContactKind::CollisionExit, floor), 1);
    // Thirty steps of free fall cover about 1.8 units, so a drop of 0.5 leaves a wide margin while
    // still showing that the floor no longer holds the box.
    EXPECT_LT(world.GetPosition(box).y, resting - 0.5f);
}

TEST(WorldEvents, MovedBodyTurnsTheShorterWayRound) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    // A bar through the origin at 350 degrees, and a ball resting straight below it.
    BodyDef bd;
    bd.type = BodyType::Kinematic;
    bd.angle = 350.0f;
    BodyId bar = world.CreateBody(bd);
    ColliderDef cd;
    cd.shape = ShapeType::Box;
    cd.size = {2.0f, 0.1f};
    cd.layer = kPiece;
    world.AddCollider(bar, cd);
    BodyDef ballDef;
    ballDef.type = BodyType::Dynamic;
    ballDef.position = {0.0f, -0.8f};
    BodyId ball = world.CreateBody(ballDef);
    ColliderDef circle;
    circle.radius = 0.1f;
    // The circle stays on the default layer, which is paired with kPiece, so the bar would hit the
    // ball if it swept through it. The bar reaches 1 unit from its centre and the top of the ball
    // is 0.7 below it.
    world.AddCollider(ball, circle);
    world.Step(kStep);
    // To 10 degrees: 20 degrees up, never the long way down through the ball.
    world.MoveTo(bar, {0.0f, 0.0f}, 10.0f);
    world.Step(kStep);
    world.Step(kStep);
    EXPECT_EQ(log.Count(ball, ContactKind::CollisionEnter, bar), 0);
    // Compared exactly: nothing else acts on the ball, so the slightest push would show here.
    EXPECT_EQ(world.GetVelocity(ball), Vector2{});
    // The remainder folds full turns away, so an angle of 370 counts the same as 10.
    EXPECT_NEAR(std::remainder(world.GetAngle(bar) - 10.0f, 360.0f), 0.0f, 1e-3f);
}

// Both bodies have a velocity, so an unchanged position shows that zero and negative step times
// are treated alike: no movement, neither forward nor backward.
TEST(WorldEvents, ZeroStepMovesNothing) {
    PhysicsWorld world(GameWorld());
    BodyId bullet = AddBullet(world, {0.0f, 0.0f}, {80.0f, 0.0f});
    BodyDef bd;
    bd.type = BodyType::Dynamic;
    bd.velocity = {1.0f, 1.0f};
    BodyId body = world.CreateBody(bd);
    world.Step(0.0f);
    world.Step(-1.0f);
    EXPECT_EQ(world.GetPosition(bullet), Vector2{});
    EXPECT_EQ(world.GetPosition(body), Vector2{});
}

TEST(WorldEvents, DeadIdsAreHarmlessAndNothingLeaks) {
    // Declared outside the inner block so that it still captures while the world is being
    // destroyed.
    LogCapture log;
    {
        PhysicsWorld world(GameWorld());
        BodyId box = AddBox(world, BodyType::Static, {}, {1.0f, 1.0f}, kLevel);
        BodyId bullet = AddBullet(world, {3.0f, 0.0f}, {});
        EXPECT_EQ(world.BodyCount(), 2);
        EXPECT_EQ(world.ColliderCount(), 2);
        world.DestroyBody(box);
        // A second destroy with the same id must do nothing, as must the velocity change that
        // follows; neither may log an error.
        world.DestroyBody(box);
        world.SetVelocity(box, {1.0f, 0.0f});
        EXPECT_EQ(world.GetPosition(box), Vector2{});
        world.RemoveCollider(ColliderId{});
        // The slot is reused under a new generation: the old id stays dead.
        BodyId again = AddBox(world, BodyType::Static, {}, {1.0f, 1.0f}, kLevel);
        // An id pairs a slot index with a generation. The index alone is therefore not enough to
        // tell two bodies apart, and code that stores ids must keep the whole id.
        EXPECT_EQ(again.index, box.index);
        EXPECT_FALSE(world.IsAlive(box));
        EXPECT_TRUE(world.IsAlive(again));
        world.DestroyBody(again);
        world.DestroyBody(bullet);
        EXPECT_EQ(world.BodyCount(), 0);
        // No collider was removed by hand, so this also shows that destroying a body takes its
        // colliders with it.
        EXPECT_EQ(world.ColliderCount(), 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct BadShape {
    const char* name;
    ColliderDef def;
};

// Failures name the case.
inline void PrintTo(const BadShape& c, std::ostream* os) {
    *os << c.name;
}

// Each case holds a definition that AddCollider must turn down.
class RefusedShapes : public ::testing::TestWithParam<BadShape> {};

// The body itself is valid, so the refusal comes from the definition. It must return an invalid
// id, log exactly one error and leave no collider behind.
TEST_P(RefusedShapes, AreRefusedWithAnError) {
    LogCapture log;
    PhysicsWorld world(GameWorld());
    BodyId body = world.CreateBody({});
    EXPECT_FALSE(world.AddCollider(body, GetParam().def).IsValid());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(world.ColliderCount(), 0);
}

// Builds definitions for the cases below. The width is fixed at 0, so a box made here is flat
// without further arguments, while the default radius of 0.5 is valid and leaves the layer as the
// only fault in the LayerOutOfRange case.
ColliderDef Shape(ShapeType type, std::vector<Vector2> points = {}, float radius = 0.5f,
                  int layer = 0) {
    ColliderDef d;
    d.shape = type;
    d.points = std::move(points);
    d.radius = radius;
    d.layer = layer;
    d.size = {0.0f, 1.0f};
    return d;
}

// Layer 32 is the first number past the end: a mask has 32 bits, which gives layers 0 to 31.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RefusedShapes,
    ::testing::Values(BadShape{"ZeroCircle", Shape(ShapeType::Circle, {}, 0.0f)},
                      BadShape{"FlatBox", Shape(ShapeType::Box)},
                      BadShape{"TwoPointPolygon", Shape(ShapeType::Polygon, {{0, 0}, {1, 0}})},
                      BadShape{"CollinearPolygon",
                               Shape(ShapeType::Polygon, {{0, 0}, {1, 0}, {2, 0}})},
                      BadShape{"OnePointEdge", Shape(ShapeType::Edge, {{0, 0}})},
                      BadShape{"LayerOutOfRange", Shape(ShapeType::Circle, {}, 0.5f, 32)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldEvents, EdgeAndPolygonWallsStopBulletsFromBothSides) {
    PhysicsWorld world(GameWorld());
    EventLog log;
    log.Attach(world);
    BodyId walls = world.CreateBody({});
    // Both shapes hang on one body, so one body can carry several colliders of different kinds.
    ColliderDef edge;
    edge.shape = ShapeType::Edge;
    edge.points = {{-5.0f, 1.0f}, {5.0f, 1.0f}};
    edge.layer = kLevel;
    ColliderDef poly;
    poly.shape = ShapeType::Polygon;
    poly.points = {{-1.0f, -2.0f}, {1.0f, -2.0f}, {0.0f, -1.0f}};
    poly.layer = kLevel;
    ASSERT_TRUE(world.AddCollider(walls, edge).IsValid());
    ASSERT_TRUE(world.AddCollider(walls, poly).IsValid());
    BodyId up = AddBullet(world, {0.0f, 0.0f}, {0.0f, 80.0f});
    BodyId above = AddBullet(world, {2.0f, 2.0f}, {0.0f, -80.0f});
    // Starts 0.5 above the triangle's apex and falls straight onto it, so the contact is with a
    // point and not with a flat side.
    BodyId down = AddBullet(world, {0.0f, -0.5f}, {0.0f, -80.0f});
    // Each bullet covers 1.6 units per step, and two of them fly in the gap between the edge and
    // the apex, where they can bounce more than once. The signs checked below belong to this
    // number of steps.
    for (int i = 0; i < 3; ++i)
        world.Step(kStep);
    EXPECT_LT(world.GetVelocity(up).y, 0.0f);
    EXPECT_GT(world.GetVelocity(above).y, 0.0f);
    EXPECT_GT(world.GetVelocity(down).y, 0.0f);
    auto hits = log.For(down, ContactKind::CollisionEnter);
    ASSERT_FALSE(hits.empty());
    // The edge and the triangle share this body, so the body alone does not tell which was hit;
    // the contact point does.
    EXPECT_EQ(hits[0].otherBody, walls);
    EXPECT_NEAR(hits[0].points[0].point.y, -1.0f, 1e-3f);  // the triangle's apex
}

TEST(WorldEvents, StepFromAHandlerIsRefused) {
    LogCapture capture;
    PhysicsWorld world(GameWorld());
    AddBox(world, BodyType::Static, {1.0f, 0.0f}, {0.05f, 4.0f}, kLevel);
    // Flies 1.2 units per step and meets the wall after 0.355, so the handler runs during the one
    // outer step.
    AddBullet(world, {0.5f, 0.0f}, {60.0f, 0.0f});
    int calls = 0;
    world.SetContactHandler([&](const ContactEvent&) {
        ++calls;
        // Called while events are being delivered. The world must log an error and return instead
        // of stepping again, which would call this handler from within itself.
        world.Step(kStep);
    });
    world.Step(kStep);
    // Without at least one call, the nested step would never have been tried.
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(capture.HasPart("Step called from inside"));
}

}  // namespace
}  // namespace engine::physics
