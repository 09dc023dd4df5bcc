// The shooter's aim rules, the volley, and bullets in flight: pierce, split, bottom boundary.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigid_body.h"
#include "engine/scene/layers.h"
#include "framework/util/created_msg.h"
#include "framework/util/messager.h"
#include "gameplay/board/layers.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/shooting/bullet_modifiers.h"
#include "gameplay/shooting/gun_indicator_controller.h"
#include "gameplay/shooting/player.h"
#include "gameplay/shooting/wall_controller.h"
#include "tests/gameplay/support/match_fixture.h"

namespace Ombrel::Gameplay {
namespace {

using namespace Testing;
using engine::Vector2;

// Drives a Player in a MatchFixture through its aim rules, its volleys and the flight of its
// bullets. Arm equips a gun and enables the player; a test then judges a point with IsValidAim,
// feeds input frames through UpdateInputWorld or fires with ShootAt, and steps the clock to see
// the result. Aim points are world positions, so most are built from Shooter. IsValidAim also
// settles the direction that ShootDirection reports, which is why it is called first. The
// BulletDirection test needs no match and calls the direction rule directly.
struct Shooting : ::testing::Test {
    Asset<Model::Gameplay::BulletTemplate> basic = MakeBulletTemplate("bullet_basic");
    Asset<Model::Gameplay::BulletTemplate> pellet = MakeBulletTemplate("bullet_pellet", 0.1f);
    Asset<Model::Gameplay::BulletTemplate> sniper = MakeBulletTemplate(
        "bullet_sniper", 0.12f, {std::make_shared<Model::Gameplay::SniperBulletModifier>()});
    // Must stand before spread, whose initializer reads it.
    Asset<Model::Gameplay::BulletTemplate> spreadChild =
        MakeBulletTemplate("bullet_spread_child", 0.1f);
    Asset<Model::Gameplay::BulletTemplate> spread = [this] {
        auto m = std::make_shared<Model::Gameplay::SpreadBulletsModifier>();
        m->BulletTemplate = spreadChild;
        return MakeBulletTemplate("bullet_spread", 0.13f, {m});
    }();
    Asset<Model::Gameplay::Gun> smg = MakeGun("Submachine Gun", basic, {0.0f}, 1);
    Asset<Model::Gameplay::Gun> shotgun = MakeGun("Shotgun", pellet, {-10.0f, 0.0f, 10.0f}, 4);
    Asset<Model::Gameplay::Gun> rifle = MakeGun("Sniper Rifle", sniper, {0.0f}, 1);
    Asset<Model::Gameplay::Gun> splitter = MakeGun("Splitter", spread, {0.0f}, 1);
    // Takes the guns above, so it has to be declared after them.
    MatchFixture m{{smg, shotgun, rifle, splitter}};

    // Does not step the world; a test that needs the physics to catch up steps it itself.
    Player& Arm(const Asset<Model::Gameplay::Gun>& gun) {
        Player& p = m.GetPlayer();
        p.InitializeGun(gun, 0, 0, {}, false);
        p.SetEnabled(true);
        return p;
    }
    // Read afresh on each call, because tests move the player.
    Vector2 Shooter() {
        const auto p = m.GetPlayer().GetTransform().Position();
        return {p.x, p.y};
    }
    // Skips handles whose indicator is gone and counts each visible line as one.
    int VisibleLines() {
        int n = 0;
        for (auto& h : m.GetPlayer().Indicators())
            n += h.Get() && h.Get()->IsVisible();
        return n;
    }
    // The pointers are good only while the bullets live, so tests fetch the list again after
    // stepping.
    std::vector<Bullet*> Bullets() { return m.scene.FindObjectsOfType<Bullet>(); }
};

float AngleAboveHorizontal(Vector2 d) {
    // Expects a unit vector: asin of a y above 1 is not a number. Dropping the sign makes 15
    // degrees down look like 15 up, so callers that care check y as well. The factor turns radians
    // into degrees.
    return std::asin(std::fabs(d.y)) * 57.29578f;
}

TEST_F(Shooting, AimPointsBelowTheShooterAndAboveTheBoardAreJudged) {
    Player& p = Arm(smg);
    const Vector2 s = Shooter();
    EXPECT_TRUE(p.IsValidAim({s.x + 1.0f, s.y - 0.05f}));  // the limit is 0.1 below
    EXPECT_FALSE(p.IsValidAim({s.x + 1.0f, s.y - 0.15f}));
    EXPECT_TRUE(p.IsValidAim({0.0f, 5.9f}));
    EXPECT_FALSE(p.IsValidAim({0.0f, 6.1f}));  // above the board's top edge
}

TEST_F(Shooting, FlatAimsAreClampedFifteenDegreesAboveHorizontal) {
    Player& p = Arm(smg);
    const Vector2 s = Shooter();
    // This point lies only about 0.2 degrees above the horizontal. It is accepted and its
    // direction lifted, not refused.
    ASSERT_TRUE(p.IsValidAim({s.x - 3.0f, s.y + 0.01f}));
    EXPECT_LT(p.ShootDirection().x, 0.0f);
    EXPECT_NEAR(AngleAboveHorizontal(p.ShootDirection()), 15.0f, 1e-3f);
    ASSERT_TRUE(p.IsValidAim({s.x + 3.0f, s.y + 0.01f}));
    EXPECT_GT(p.ShootDirection().x, 0.0f);
    EXPECT_NEAR(AngleAboveHorizontal(p.ShootDirection()), 15.0f, 1e-3f);
    // A flat aim still shows its line (the clamped direction sits on the limit).
    p.UpdateInputWorld(true, true, false, {s.x - 3.0f, s.y + 0.01f});
    EXPECT_EQ(VisibleLines(), 1);
    // Ends the press without a shot.
    p.CancelAim();
}

struct UnderCase {
    const char* name;
    float beside;  // x of the point from the shooter
    float sideX;   // sign of the x the shot must take
};

// Takes the whole Shooting fixture, so each case runs in a fresh match.
class PointsUnderTheShooter : public Shooting, public ::testing::WithParamInterface<UnderCase> {};

// The aim accepts points down to 0.1 below the shooter; their direction points into the floor.
TEST_P(PointsUnderTheShooter, ShootAtTheLimitOnTheirSideNeverDownward) {
    const UnderCase c = GetParam();
    Player& p = Arm(smg);
    m.Step();
    const Vector2 s = Shooter();
    // For the Right case the raw direction is (0.02, -0.05), about 68 degrees below the
    // horizontal, yet the shot must leave 15 degrees above it on the right.
    ASSERT_TRUE(p.ShootAt({s.x + c.beside, s.y - 0.05f}));
    // Needed beside the angle check, which cannot tell up from down.
    EXPECT_GT(p.ShootDirection().y, 0.0f);
    EXPECT_NEAR(AngleAboveHorizontal(p.ShootDirection()), 15.0f, 1e-3f);
    EXPECT_EQ(p.ShootDirection().x > 0.0f ? 1.0f : -1.0f, c.sideX);
    m.StepSeconds(0.3);
    auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    // The bullet itself is checked too, so the lifted direction must reach the shot and not just
    // the aim.
    EXPECT_GT(bullets[0]->Velocity().y, 0.0f);
    EXPECT_GT(bullets[0]->GetTransform().Position().y, s.y);
}

// StraightDown has no side of its own; this case pins the choice of left when x is exactly 0.
INSTANTIATE_TEST_SUITE_P(Shooting, PointsUnderTheShooter,
                         ::testing::Values(UnderCase{"Right", 0.02f, 1.0f},
                                           UnderCase{"Left", -0.02f, -1.0f},
                                           UnderCase{"StraightDown", 0.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shooting, AFanLineTurnedBelowTheHorizontalIsNotAValidAim) {
    // 15 degrees above the left horizontal turned 30 more counter-clockwise: 15 below it.
    auto wide = MakeGun("Wide", basic, {0.0f, 30.0f}, 1);
    Player& p = Arm(wide);
    const Vector2 s = Shooter();
    EXPECT_FALSE(p.IsValidAim({s.x - 3.0f, s.y + 0.01f}));
    // This aim stands at about 108 degrees; turned by 30 it is at 138, still 42 above the left
    // horizontal.
    EXPECT_TRUE(p.IsValidAim({s.x - 1.0f, s.y + 3.0f}));
}

TEST_F(Shooting, AFanAtTheLimitIsRefusedAndShowsNoLine) {
    Player& p = Arm(shotgun);
    const Vector2 s = Shooter();
    int started = 0;
    auto sub = p.OnStartedShooting.Subscribe([&] { ++started; });
    EXPECT_FALSE(p.IsValidAim({s.x - 3.0f, s.y + 0.01f}));  // +10 degrees would be 5 above
    // The three flags stand for pressed, held and released in this frame.
    p.UpdateInputWorld(true, true, false, {s.x - 3.0f, s.y + 0.01f});
    EXPECT_EQ(VisibleLines(), 0);  // shown on press, hidden in the same frame
    // Letting go on a refused aim must not start a volley.
    p.UpdateInputWorld(false, false, true, {s.x - 3.0f, s.y + 0.01f});
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(p.IsShooting());

    p.UpdateInputWorld(true, true, false, {s.x - 1.0f, s.y + 3.0f});
    // One line for each of the shotgun's three bullets; the outer ones lie 10 degrees either side
    // of the aim.
    EXPECT_EQ(VisibleLines(), 3);
    p.UpdateInputWorld(false, true, false, {0.0f, 6.5f});  // dragged above the board
    EXPECT_EQ(VisibleLines(), 0);
    // Releasing outside the board drops the shot, although the aim was good earlier in the same
    // press.
    p.UpdateInputWorld(false, false, true, {0.0f, 6.5f});
    EXPECT_EQ(started, 0);
}

TEST_F(Shooting, AVolleyOfFourShotsOfThreeFiresTwelveBulletsThenReports) {
    Player& p = Arm(shotgun);
    std::vector<float> created;
    auto* messager = Util::Messager::Instance(m.scene);
    // The handler writes to locals of this test, so its id is kept to remove it at the end.
    auto id = messager->AddMessageHandler<CreatedMsg<engine::Handle<Bullet>>>(
        [&](const CreatedMsg<engine::Handle<Bullet>>&) { created.push_back(m.Now()); });
    // Starts at -1 so that an event that never came differs from one that came before any bullet.
    int bulletsWhenStarted = -1;
    float firedAt = -1.0f;
    auto s1 = p.OnStartedShooting.Subscribe(
        [&] { bulletsWhenStarted = static_cast<int>(created.size()); });
    auto s2 = p.OnFiredGun.Subscribe([&] { firedAt = m.Now(); });
    m.Step();
    const float t0 = m.Now();
    ASSERT_TRUE(p.ShootAt({Shooter().x, 2.0f}));
    EXPECT_EQ(bulletsWhenStarted, 0);  // the match hears of the volley before any bullet
    EXPECT_TRUE(p.IsShooting());
    m.StepSeconds(0.6);
    ASSERT_EQ(created.size(), 12u);
    for (int group = 0; group < 4; ++group) {
        // Bullets arrive in groups of three: numbers 9 to 11 form the last group, due 0.3 s after
        // the shot.
        for (int b = 0; b < 3; ++b)
            EXPECT_NEAR(created[static_cast<std::size_t>(group * 3 + b)] - t0,
                        0.1f * static_cast<float>(group), 0.02f);
    }
    // One interval after the last group: 0.3 + 0.1.
    EXPECT_NEAR(firedAt - t0, 0.4f, 0.02f);
    EXPECT_FALSE(p.IsShooting());
    messager->RemoveMessageHandler<CreatedMsg<engine::Handle<Bullet>>>(id);
}

TEST_F(Shooting, BottomBoundarySeesBulletsGoingUpAndComingBack) {
    Player& p = Arm(smg);
    std::vector<bool> returning;
    // IsReturning is read inside the event, because the same bullet answers differently later in
    // its flight.
    auto sub = m.board.wallController.Get()->OnBulletTouchedWall.Subscribe(
        [&](Bullet& b) { returning.push_back(b.IsReturning()); });
    ASSERT_TRUE(p.ShootAt({Shooter().x, 2.0f}));  // straight up, back down from the ceiling
    m.StepSeconds(4.0);
    ASSERT_EQ(returning.size(), 2u);
    EXPECT_FALSE(returning[0]);  // just fired: the match ignores it
    EXPECT_TRUE(returning[1]);
}

TEST_F(Shooting, StraightUpIntoTheCeilingComesStraightBack) {
    Player& p = Arm(smg);
    ASSERT_TRUE(p.ShootAt({Shooter().x, 2.0f}));
    // Long enough to meet the ceiling, short enough that the bullet is still in play on its way
    // down.
    m.StepSeconds(2.5);
    auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    // The 15 degree limit leaves a vertical return alone, so no sideways part may appear.
    EXPECT_NEAR(bullets[0]->Direction().x, 0.0f, 1e-4f);
    EXPECT_NEAR(bullets[0]->Direction().y, -1.0f, 1e-4f);
    EXPECT_NEAR(bullets[0]->Velocity().Length(), 7.0f, 1e-3f);
}

TEST(BulletDirection, StraightBackFromAVerticalSurfaceLeavesAtFifteenDegrees) {
    const Vector2 d = Bullet::NewDirection({-7.0f, 0.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f});
    // The cosine and sine of 15 degrees: the result has length 1, keeps its side and is tilted
    // upwards.
    EXPECT_NEAR(d.x, -0.9659258f, 1e-6f);
    EXPECT_NEAR(d.y, 0.25881904f, 1e-6f);
    const Vector2 down = Bullet::NewDirection({0.0f, -7.0f}, {0.0f, 1.0f}, {0.0f, -1.0f});
    EXPECT_NEAR(down.y, -1.0f, 1e-6f);  // a ceiling sends it straight back
    // A zero velocity has no direction to work from, and the answer is then straight up.
    const Vector2 none = Bullet::NewDirection({}, {1.0f, 0.0f}, {0.0f, 1.0f});
    EXPECT_EQ(none, Vector2::Up());
}

TEST_F(Shooting, APiercingBulletDamagesTwoTouchingPiecesOnceEach) {
    const Vector2 col = m.GetBoard().GetTilePosition(0, 2);
    m.GetPlayer().GetTransform().SetPosition({col.x, Shooter().y, 0.0f});
    Piece& lower = m.Spawn(m.normal, 6, 2);
    Piece& upper = m.Spawn(m.normal, 5, 2);
    // Beside the upper piece but out of the bullet's path, so it must keep its full 10.
    Piece& aside = m.Spawn(m.normal, 5, 3);
    // Events are counted as well as health, so a repeated hit on a piece shows up directly.
    int lowerHits = 0, upperHits = 0;
    auto a = lower.OnPieceDamaged.Subscribe([&](Piece&) { ++lowerHits; });
    auto b = upper.OnPieceDamaged.Subscribe([&](Piece&) { ++upperHits; });
    Player& p = Arm(rifle);
    m.Step();
    ASSERT_TRUE(p.ShootAt({col.x, 2.0f}));
    m.StepSeconds(1.0);  // through both, not yet back from the ceiling
    EXPECT_EQ(lowerHits, 1);
    EXPECT_EQ(upperHits, 1);
    EXPECT_EQ(lower.Health(), 5);
    EXPECT_EQ(upper.Health(), 5);
    EXPECT_EQ(aside.Health(), 10);
    auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    // Past the group it is a normal bullet again.
    EXPECT_EQ(bullets[0]->GetObject().GetComponent<SniperBullet>(), nullptr);
    // The layer and the Trigger child are read one step later than the component, which is already
    // gone before it.
    m.Step();
    EXPECT_EQ(bullets[0]->GetObject().Layer(), Layers::Bullet);
    EXPECT_EQ(bullets[0]->GetObject().GetTransform().Find("Trigger"), nullptr);
}

TEST_F(Shooting, ASpreadBulletSplitsOnceOnItsFirstWallBounce) {
    Player& p = Arm(splitter);
    m.Step();
    // Rises 2 for every 3 across, about 34 degrees, so the limit does not alter the aim.
    ASSERT_TRUE(p.ShootAt({Shooter().x - 3.0f, Shooter().y + 2.0f}));  // to the left wall
    // At speed 7 the bullet has covered at most 2.8 units, short of the wall, so it has not split
    // yet.
    m.StepSeconds(0.4);
    EXPECT_EQ(Bullets().size(), 1u);
    m.StepSeconds(3.0);  // many more bounces
    auto bullets = Bullets();
    // The first bullet and two children. The count holds over later bounces, since the children's
    // template has no modifier and the first bullet splits once.
    ASSERT_EQ(bullets.size(), 3u);
    int children = 0;
    for (Bullet* b : bullets) {
        // A child is known by its object's name, which is that of its template.
        children += b->GetObject().Name() == "bullet_spread_child";
        EXPECT_NEAR(b->Velocity().Length(), 7.0f, 1e-3f);
        // Splitting does not share out the damage: each of the three bullets carries the full 5.
        EXPECT_EQ(b->damage, 5);
    }
    EXPECT_EQ(children, 2);
}

TEST_F(Shooting, MovingBetweenTurnsTakesPointThreeSecondsPerUnit) {
    Player& p = Arm(smg);
    EXPECT_FLOAT_EQ(p.MoveTo(Shooter().x), 0.0f);
    // MoveTo returns the time the move will take. The distance here is 2 units, and 2 x 0.3 = 0.6.
    EXPECT_FLOAT_EQ(p.MoveTo(2.0f), 0.6f);
    // A little longer than the move, so the player has arrived when the position is read.
    m.StepSeconds(0.7);
    EXPECT_NEAR(Shooter().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace Ombrel::Gameplay
