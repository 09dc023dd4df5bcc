// Physics components on scene objects: bodies and transforms in step, static lone
// colliders, contacts delivered to receivers, layers, time scale, lifetimes.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "tests/engine/physics/test_world.h"

namespace engine::physics {
namespace {

using namespace testing;

// Frame length handed to the scene, in seconds; Run(0.1) comes to six of these.
constexpr double kFrame = 1.0 / 60.0;

// Stores the contacts its object receives in order of arrival, so that a test can count them by
// kind and look at the details once the run is over.
class Recorder : public Component, public ContactReceiver {
public:
    // Pointers are kept for comparison only: the other may be gone by the time a
    // test looks.
    struct Entry {
        ContactKind kind;
        Collision collision;
        SceneObject* other;
    };
    std::vector<Entry> entries;
    std::function<void(const Collision&)> onEnter;

    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({ContactKind::CollisionEnter, c, c.OtherObject()});
        // Runs after the entry is stored, so a handler that destroys the other object still leaves
        // its hit on record.
        if (onEnter)
            onEnter(c);
    }
    void OnCollisionExit(const Collision& c) override {
        entries.push_back({ContactKind::CollisionExit, c, c.OtherObject()});
    }
    void OnTriggerEnter(const Collision& c) override {
        entries.push_back({ContactKind::TriggerEnter, c, c.OtherObject()});
    }
    void OnTriggerExit(const Collision& c) override {
        entries.push_back({ContactKind::TriggerExit, c, c.OtherObject()});
    }
    int Count(ContactKind kind) const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.kind == kind;
        return n;
    }
};

// A scene with the game's layer matrix and no gravity, so a body keeps a straight course until it
// hits something, unless the test sets gravity itself.
class PhysicsComponents : public ::testing::Test {
protected:
    PhysicsComponents() {
        PhysicsScene& physics = PhysicsScene::Of(scene);
        physics.SetCollisionMatrix(GameMatrix());
        physics.SetGravity({0.0f, 0.0f});
    }
    PhysicsWorld& World() { return PhysicsScene::Of(scene).World(); }

    // A null type leaves out the RigidBody and makes a lone collider, which is why the type comes
    // as a pointer. With a type, the body is added before the collider.
    SceneObject& Box(const char* name, Vector2 at, Vector2 size, int layer,
                     BodyType* type = nullptr) {
        SceneObject& o = scene.CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({at.x, at.y, 0.0f});
        if (type)
            o.AddComponent<RigidBody>(*type);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    SceneObject& Bullet(Vector2 at, Vector2 velocity, int layer = kBullet) {
        SceneObject& o = scene.CreateObject("Bullet");
        o.SetLayer(layer);
        o.GetTransform().SetPosition({at.x, at.y, 0.0f});
        o.AddComponent<ProjectileBody>().SetVelocity(velocity);
        auto& c = o.AddComponent<CircleCollider>();
        c.SetRadius(kBulletRadius);
        // Bounciness 1 and friction 0: a bounce takes no speed from the bullet and does not bend
        // its path along the surface.
        c.SetMaterial({1.0f, 0.0f});
        return o;
    }
    void Run(double seconds) {
        // The small allowance absorbs rounding in the summed time. Without it, six frames adding
        // up to slightly less than 0.1 would let a seventh through.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame)
            scene.AdvanceFrame(kFrame);
    }

    Scene scene;
};

TEST_F(PhysicsComponents, LoneColliderIsStaticAndABodyComesToRestOnIt) {
    PhysicsScene::Of(scene).SetGravity({0.0f, -9.81f});
    SceneObject& ground = Box("Ground", {0.0f, 0.0f}, {10.0f, 1.0f}, kLevel);
    SceneObject& ball = scene.CreateObject("Ball");
    ball.SetLayer(kBullet);
    ball.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    ball.AddComponent<RigidBody>();
    ball.AddComponent<CircleCollider>().SetRadius(0.25f);
    auto& rec = ball.AddComponent<Recorder>();
    Run(2.0);
    EXPECT_EQ(ground.GetComponent<BoxCollider>()->AttachedRigidBody(), nullptr);
    ASSERT_GE(rec.Count(ContactKind::CollisionEnter), 1);
    // Seen from the ball, the normal points up, away from the ground and towards the receiver.
    const Collision& hit = rec.entries.front().collision;
    EXPECT_EQ(hit.otherCollider, ground.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.OtherObject(), &ground);
    EXPECT_EQ(hit.otherRigidBody, nullptr);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);
    // At rest the centre lies at the ground's top, 0.5, plus the radius, 0.25.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.75f, 0.02f);
}

// The piece comes down from 2.0 to 1.0 while the bullet rises from 0.5 towards it, so the two meet
// head on. The contact must turn the bullet and leave the piece's own path alone.
TEST_F(PhysicsComponents, TweenedKinematicBoxPushesTheBulletBack) {
    BodyType kinematic = BodyType::Kinematic;
    SceneObject& piece = Box("Piece", {0.0f, 2.0f}, {0.9f, 0.9f}, kPiece, &kinematic);
    auto& pieceRec = piece.AddComponent<Recorder>();
    SceneObject& bullet = Bullet({0.1f, 0.5f}, {0.0f, 5.0f});
    // Moved by its transform every frame, as a tween does: one row in 0.1 s.
    for (int frame = 0; frame < 30; ++frame) {
        // The position is read back each frame and the next move builds on it. If stepping the
        // scene disturbed the transform, the error would add up and the final check on 1.0 would
        // fail.
        Vector3 p = piece.GetTransform().Position();
        if (frame < 6)
            piece.GetTransform().SetPosition({p.x, p.y - 1.0f / 6.0f, p.z});
        scene.AdvanceFrame(kFrame);
    }
    ASSERT_EQ(pieceRec.Count(ContactKind::CollisionEnter), 1);
    EXPECT_EQ(pieceRec.entries[0].other, &bullet);
    EXPECT_LT(bullet.GetComponent<RigidBody>()->Velocity().y, 0.0f);
    EXPECT_NEAR(piece.GetTransform().Position().y, 1.0f, 1e-4f);
    EXPECT_LT(bullet.GetTransform().Position().y, 0.5f);  // the transform follows the body
}

// The three runs share one bullet, so the expected positions add up: nothing at scale 0, then 10
// units/s at a quarter speed for 1 s gives 2.5, then a full second adds 10 more.
TEST_F(PhysicsComponents, NothingMovesAtTimeScaleZeroAndSlowMotionSlows) {
    SceneObject& bullet = Bullet({0.0f, 0.0f}, {10.0f, 0.0f});
    scene.GetTime().SetTimeScale(0.0f);
    Run(1.0);
    // Compared exactly, since at scale 0 the bullet must not creep even by a rounding error.
    EXPECT_EQ(bullet.GetTransform().Position().x, 0.0f);
    scene.GetTime().SetTimeScale(0.25f);
    Run(1.0);
    EXPECT_NEAR(bullet.GetTransform().Position().x, 2.5f, 0.25f);
    scene.GetTime().SetTimeScale(1.0f);
    Run(1.0);
    EXPECT_NEAR(bullet.GetTransform().Position().x, 12.5f, 0.25f);
}

// A sniper bullet passes through pieces, so it can be inside one without a contact. Its layer is
// changed after it has left the first piece, and the change must count for the next piece on its
// way.
TEST_F(PhysicsComponents, ObjectLayerChangeCountsFromTheNextStep) {
    Box("Piece", {0.0f, 2.0f}, {0.9f, 0.9f}, kPiece);
    SceneObject& bullet = Bullet({0.0f, 0.0f}, {0.0f, 10.0f}, kSniperBullet);
    auto& rec = bullet.AddComponent<Recorder>();
    Run(0.2);  // inside the piece by now
    // Guards the setup: the piece spans 1.55 to 2.45, so a bullet that had not come this far would
    // make the zero count below meaningless.
    ASSERT_GT(bullet.GetTransform().Position().y, 1.5f);
    Run(0.2);
    EXPECT_EQ(rec.Count(ContactKind::CollisionEnter), 0);
    bullet.SetLayer(kBullet);
    // After 0.4 s at 10 units/s the bullet is near y = 4, short of this box's lower edge at 4.55,
    // and reaches it within the next 0.1 s.
    SceneObject& upper = Box("Upper", {0.0f, 5.0f}, {0.9f, 0.9f}, kPiece);
    Run(0.1);
    ASSERT_EQ(rec.Count(ContactKind::CollisionEnter), 1);
    EXPECT_EQ(rec.entries[0].other, &upper);
    EXPECT_EQ(rec.entries[0].collision.otherLayer, kPiece);
}

// The bullet's own collider ignores pieces, while the child trigger, left on the default layer,
// notices them. At 80 units/s the bullet covers 1.33 units a frame, more than a piece's height,
// and both pieces must still be reported.
TEST_F(PhysicsComponents, ChildTriggerOfABulletReportsToTheBulletObject) {
    Box("First", {0.0f, 2.0f}, {1.0f, 1.0f}, kPiece);
    Box("Second", {0.0f, 3.0f}, {1.0f, 1.0f}, kPiece);
    SceneObject& bullet = Bullet({0.1f, 0.0f}, {0.0f, 80.0f}, kSniperBullet);
    auto& rec = bullet.AddComponent<Recorder>();
    SceneObject& trigger = scene.CreateObject("Trigger", &bullet.GetTransform());
    auto& sensor = trigger.AddComponent<CircleCollider>();
    sensor.SetRadius(kBulletRadius);
    sensor.SetTrigger(true);
    // The child has no body of its own, so its collider joins the one on its parent, and this
    // holds before any frame has run.
    EXPECT_EQ(sensor.AttachedRigidBody(), bullet.GetComponent<RigidBody>());
    Run(0.2);
    // The Recorder sits on the parent, yet it hears the child's contacts, because the parent
    // carries the body.
    EXPECT_EQ(rec.Count(ContactKind::TriggerEnter), 2);
    EXPECT_EQ(rec.Count(ContactKind::TriggerExit), 2);
    EXPECT_EQ(rec.Count(ContactKind::CollisionEnter), 0);
    for (const auto& e : rec.entries)
        EXPECT_EQ(e.collision.collider, &sensor);
    // Destroying the trigger object leaves the bullet flying on.
    DestroyImmediate(&trigger);
    Run(0.1);
    EXPECT_GT(bullet.GetTransform().Position().y, 10.0f);
}

// Objects are destroyed and created while contacts are being delivered. The bullet hits the piece,
// turns back and must then hit the wall that its own handler has just made behind it.
TEST_F(PhysicsComponents, HandlerMayDestroyTheOtherObjectAndCreateAnother) {
    BodyType kinematic = BodyType::Kinematic;
    SceneObject& piece = Box("Piece", {2.0f, 0.0f}, {0.9f, 0.9f}, kPiece, &kinematic);
    SceneObject& bullet = Bullet({0.0f, 0.0f}, {10.0f, 0.0f});
    auto& rec = bullet.AddComponent<Recorder>();
    // A handle can be asked whether its object is still alive, which a plain pointer cannot.
    Handle<SceneObject> created;
    rec.onEnter = [&](const Collision& c) {
        // The bullet enters a second contact, with the new wall, and that one must not run the
        // replacement again.
        if (c.OtherObject() != &piece)
            return;
        // The collision is not used again after this, since the object it refers to is gone.
        DestroyImmediate(c.OtherObject());
        SceneObject& wall = scene.CreateObject("Wall");
        wall.SetLayer(kLevel);
        wall.GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
        wall.AddComponent<BoxCollider>().SetSize({0.1f, 4.0f});
        created = wall;
    };
    Run(0.5);
    ASSERT_TRUE(created.IsAlive());
    std::vector<SceneObject*> hit;
    for (const auto& e : rec.entries) {
        if (e.kind == ContactKind::CollisionEnter)
            hit.push_back(e.other);
    }
    // The path is about 1.55 units out and 2.5 back, some 0.4 s at 10 units/s, so both hits fit
    // into the run of 0.5 s. The first pointer belongs to the destroyed piece and is left
    // unchecked.
    ASSERT_EQ(hit.size(), 2u);
    EXPECT_EQ(hit[1], created.Get());
    // The wall has no RigidBody but counts here, because a lone collider stands on a body of its
    // own in the world.
    EXPECT_EQ(World().BodyCount(), 2);  // the bullet and the new wall; nothing of the piece
    DestroyImmediate(&bullet);
    DestroyImmediate(created.Get());
    EXPECT_EQ(World().BodyCount(), 0);
    EXPECT_EQ(World().ColliderCount(), 0);
}

// Follows one collider from a body of its own to a RigidBody's and back. The body count stays at 1
// throughout, which shows that the body it leaves does not linger.
TEST_F(PhysicsComponents, CollidersMoveToABodyAddedLaterAndBackWhenItGoes) {
    SceneObject& o = Box("Crate", {1.0f, 1.0f}, {1.0f, 1.0f}, kPiece);
    auto* box = o.GetComponent<BoxCollider>();
    EXPECT_EQ(box->AttachedRigidBody(), nullptr);
    auto& rb = o.AddComponent<RigidBody>(BodyType::Kinematic);
    EXPECT_EQ(box->AttachedRigidBody(), &rb);
    // The world must agree with the component: the collider itself has to hang on the new body,
    // not just report it.
    EXPECT_EQ(World().GetBody(box->Id()), rb.Id());
    EXPECT_EQ(World().BodyCount(), 1);
    DestroyImmediate(&rb);
    EXPECT_EQ(box->AttachedRigidBody(), nullptr);
    // Losing the RigidBody must not take the collider out of the world.
    EXPECT_TRUE(box->Id().IsValid());
    EXPECT_EQ(World().BodyCount(), 1);
    // Deactivating removes the body from the world, and activating brings one back at the same
    // place, as the query below confirms.
    o.SetActive(false);
    EXPECT_EQ(World().BodyCount(), 0);
    o.SetActive(true);
    EXPECT_EQ(World().BodyCount(), 1);
    // Queries see it where its transform is.
    ColliderId found[4];
    EXPECT_EQ(World().OverlapCircle({1.0f, 1.0f}, 0.1f, {}, found), 1);
    EXPECT_EQ(PhysicsScene::Of(scene).FindCollider(found[0]), box);
}

// The child collider keeps its own layer and its own receiver although the body belongs to the
// parent. The piece's box reaches only to x = 0.45, so a bullet flying at x = 1.5 can meet nothing
// but the moved graphic.
TEST_F(PhysicsComponents, ChildColliderFollowsItsGraphicMovingAgainstTheBody) {
    BodyType kinematic = BodyType::Kinematic;
    SceneObject& piece = Box("Piece", {0.0f, 3.0f}, {0.9f, 0.9f}, kPiece, &kinematic);
    SceneObject& graphic = scene.CreateObject("Graphic", &piece.GetTransform());
    graphic.SetLayer(kShield);
    graphic.AddComponent<BoxCollider>().SetSize({0.9f, 0.2f});
    auto& rec = graphic.AddComponent<Recorder>();
    // The graphic jumps 1.5 to the right of its piece: only there does it stop a bullet.
    graphic.GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
    SceneObject& bullet = Bullet({1.5f, 0.0f}, {0.0f, 10.0f});
    Run(0.5);
    ASSERT_EQ(rec.Count(ContactKind::CollisionEnter), 1);
    EXPECT_EQ(rec.entries[0].other, &bullet);
    // The graphic is 0.2 high and centred at 3.0, so its underside is at 2.9.
    EXPECT_NEAR(rec.entries[0].collision.contacts[0].point.y, 2.9f, 0.02f);
    EXPECT_LT(bullet.GetComponent<RigidBody>()->Velocity().y, 0.0f);
}

// A collider changed in size must not end and restart a contact that still holds. The crate rests
// on the ground at about 0.75 and lies within the zone, so one change can be tried on a solid and
// a trigger together.
TEST_F(PhysicsComponents, ReshapingKeepsTouchingContactsAndEndsThoseThatPart) {
    PhysicsScene::Of(scene).SetGravity({0.0f, -9.81f});
    SceneObject& ground = Box("Ground", {0.0f, 0.0f}, {10.0f, 1.0f}, kDefault);
    auto& groundRec = ground.AddComponent<Recorder>();
    SceneObject& crate = scene.CreateObject("Crate");
    crate.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    crate.AddComponent<RigidBody>();
    crate.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f});
    SceneObject& zone = scene.CreateObject("Zone");
    zone.GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    auto& sensor = zone.AddComponent<CircleCollider>();
    sensor.SetRadius(2.0f);
    sensor.SetTrigger(true);
    auto& zoneRec = zone.AddComponent<Recorder>();
    Run(1.0);
    ASSERT_EQ(groundRec.Count(ContactKind::CollisionEnter), 1);
    ASSERT_EQ(zoneRec.Count(ContactKind::TriggerEnter), 1);  // the crate (statics never pair)
    // Still touching after the change: nothing new is heard.
    ground.GetComponent<BoxCollider>()->SetSize({12.0f, 1.0f});
    // The zone now spans 0.0 to 3.0 in height and still covers the crate. The ground grew in width
    // alone, so its top stays where it was.
    sensor.SetRadius(1.5f);
    Run(0.5);
    EXPECT_EQ(groundRec.entries.size(), 1u);
    EXPECT_EQ(zoneRec.entries.size(), 1u);
    // Shrunk away from the crate: the contact ends after the next step.
    ground.GetComponent<BoxCollider>()->SetSize({0.1f, 0.1f});
    // The zone shrinks to 1.4 to 1.6, above the crate's top at 1.0, and the ground's top drops to
    // 0.05. In two frames the crate falls about 0.005, too little to land again and blur the
    // result.
    sensor.SetRadius(0.1f);
    scene.AdvanceFrame(kFrame);
    scene.AdvanceFrame(kFrame);
    EXPECT_EQ(groundRec.Count(ContactKind::CollisionExit), 1);
    EXPECT_EQ(zoneRec.Count(ContactKind::TriggerExit), 1);
}

// How an object reaches a new place: moved after it has been stepped it travels (the
// bullet on its way is met); placed in the frame it was made it jumps.
struct MoveCase {
    const char* name;
    bool withBody;
    // True runs 0.1 s before the move; false moves the piece in the frame that made it.
    bool stepFirst;
    int expectedHits;
};

// Failures name the case.
inline void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsMoves : public PhysicsComponents, public ::testing::WithParamInterface<MoveCase> {};

// The bullet rests at y = 1, on the straight line from 4 to -2. A piece that travels sweeps over
// it and gives one hit; a piece that jumps passes it by.
TEST_P(PhysicsMoves, MovedAfterAStepTravelsPlacedAtOnceJumps) {
    const MoveCase& p = GetParam();
    SceneObject& bullet = Bullet({0.0f, 1.0f}, {0.0f, 0.0f});
    auto& rec = bullet.AddComponent<Recorder>();
    SceneObject& piece = scene.CreateObject("Piece");
    piece.SetLayer(kPiece);
    piece.GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
    if (p.withBody)
        piece.AddComponent<RigidBody>(BodyType::Kinematic);
    piece.AddComponent<BoxCollider>().SetSize({0.9f, 0.9f});
    if (p.stepFirst)
        Run(0.1);
    piece.GetTransform().SetPosition({0.0f, -2.0f, 0.0f});
    Run(0.2);
    EXPECT_EQ(rec.Count(ContactKind::CollisionEnter), p.expectedHits);
    // Whether it travelled or jumped, the piece must end exactly at its target. The body is looked
    // up through the collider because the cases without a RigidBody have no component to ask.
    EXPECT_EQ(World().GetPosition(World().GetBody(piece.GetComponent<BoxCollider>()->Id())).y,
              -2.0f);
}

INSTANTIATE_TEST_SUITE_P(Placement, PhysicsMoves,
                         ::testing::Values(MoveCase{"KinematicMoved", true, true, 1},
                                           MoveCase{"LoneColliderMoved", false, true, 1},
                                           MoveCase{"KinematicPlaced", true, false, 0},
                                           MoveCase{"LoneColliderPlaced", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shield starts on its own body, joins the piece's when it becomes a child and returns to its
// own when released. Frames are run after each change before the result is read.
TEST_F(PhysicsComponents, ReparentedColliderJoinsItsNewBody) {
    BodyType kinematic = BodyType::Kinematic;
    SceneObject& piece = Box("Piece", {0.0f, 3.0f}, {0.9f, 0.9f}, kPiece, &kinematic);
    SceneObject& shield = Box("Shield", {3.0f, 3.0f}, {0.9f, 0.2f}, kShield);
    auto* box = shield.GetComponent<BoxCollider>();
    Run(0.1);
    shield.GetTransform().SetParent(&piece.GetTransform());
    Run(0.1);
    EXPECT_EQ(box->AttachedRigidBody(), piece.GetComponent<RigidBody>());
    shield.GetTransform().SetParent(nullptr);
    Run(0.1);
    EXPECT_EQ(box->AttachedRigidBody(), nullptr);
    // One body for the piece and one for the shield, so neither change of parent left a spare
    // behind.
    EXPECT_EQ(World().BodyCount(), 2);
}

// The log is declared outside the inner block, so it also catches what is reported while the scene
// is being torn down.
TEST(PhysicsSceneLifetime, EndingASceneLeavesNoBodiesBehind) {
    LogCapture log;
    {
        Scene scene;
        SceneObject& piece = scene.CreateObject("Piece");
        piece.AddComponent<RigidBody>(BodyType::Kinematic);
        // A collider on a child is included, so teardown meets a body and a collider that live on
        // different objects.
        SceneObject& graphic = scene.CreateObject("Graphic", &piece.GetTransform());
        graphic.AddComponent<BoxCollider>();
        SceneObject& wall = scene.CreateObject("Wall");
        wall.AddComponent<EdgeCollider>();
        SceneObject& bullet = scene.CreateObject("Bullet");
        bullet.AddComponent<ProjectileBody>().SetVelocity({0.0f, 5.0f});
        bullet.AddComponent<CircleCollider>();
        scene.Destroy(&wall);
        for (int i = 0; i < 10; ++i)
            scene.AdvanceFrame(kFrame);
        // The destroyed wall must be gone: the bodies of the piece and the bullet remain, with the
        // graphic's box and the bullet's circle as colliders.
        EXPECT_EQ(PhysicsScene::Of(scene).World().BodyCount(), 2);
        EXPECT_EQ(PhysicsScene::Of(scene).World().ColliderCount(), 2);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine::physics
