// The aim line: its point pattern, the first contact, the laser sight's bounces and the
// piercing walk through the first group of touching pieces.
#include <gtest/gtest.h>

#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/collider.h"
#include "gameplay/shooting/aim_path.h"
#include "gameplay/shooting/gun_indicator_controller.h"
#include "gameplay/shooting/player.h"
#include "tests/gameplay/support/match_fixture.h"

namespace Ombrel::Gameplay {
namespace {

using namespace Testing;
using engine::Vector2;

// Checks the dotted-line helper alone on fixed points, then drives a GunIndicatorController inside
// a MatchFixture. A preview test spawns the pieces it needs, calls Line to place the player, arm
// the gun and step the world, then calls Process with a direction and reads LastPath. Pieces have
// to be spawned before Line, because its steps are what bring their colliders into the physics
// world. Contacts come back as collider ids, which PieceOf turns into pieces.
TEST(AimLine, SegmentsAreDottedOverTheirFirstAndLastTenth) {
    const auto points = AimLinePoints({{0.0f, 0.0f}, {0.0f, 1.0f}, {2.0f, 1.0f}});
    std::vector<float> expected = {0.0f, 0.1f, 0.9f, 1.0f};  // first segment: f = 0.1
    // The last 1 is the path's end point, added once more after the second segment's own dots. The
    // corner appears twice too, closing one segment and opening the next.
    ASSERT_EQ(points.size(), 4u + 6u + 1u);                // second: f = 0.05, three per tenth
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(points[i].y, expected[i], 1e-5f);
    // A step of 0.05 over a length of 2 is 0.1 units, the same spacing as on the first segment.
    const float second[] = {0.0f, 0.1f, 0.2f, 1.8f, 1.9f, 2.0f};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(points[4 + i].x, second[i], 1e-5f);
    EXPECT_EQ(points.back(), (engine::Vector3{2.0f, 1.0f, 0.0f}));
}

struct AimPreview : ::testing::Test {
    Asset<Model::Gameplay::BulletTemplate> basic = MakeBulletTemplate("bullet_basic");
    Asset<Model::Gameplay::BulletTemplate> sniper = MakeBulletTemplate(
        "bullet_sniper", 0.12f, {std::make_shared<Model::Gameplay::SniperBulletModifier>()});
    Asset<Model::Gameplay::Gun> smg = MakeGun("Submachine Gun", basic, {0.0f}, 1);
    Asset<Model::Gameplay::Gun> rifle = MakeGun("Sniper Rifle", sniper, {0.0f}, 1);
    // Declared after the guns, because members are built in declaration order and the fixture is
    // given both.
    MatchFixture m{{smg, rifle}};

    GunIndicatorController& Line(const Asset<Model::Gameplay::Gun>& gun, bool sight, float x) {
        Player& p = m.GetPlayer();
        p.GetTransform().SetPosition({x, p.GetTransform().Position().y, 0.0f});
        p.InitializeGun(gun, 0, 0, {}, sight);
        GunIndicatorController& line = *p.Indicators().front().Get();
        line.SetStartPosition({x, p.GetTransform().Position().y});
        m.Step(3);  // new colliders and moves reach the world at its next fixed step
        return line;
    }
    // Gives null for an unknown id or a collider with no Piece on its object or above it, so a
    // wrong contact fails a comparison and does not crash.
    Piece* PieceOf(engine::physics::ColliderId id) {
        auto* c = engine::physics::PhysicsScene::Of(m.scene).FindCollider(id);
        return c ? c->GetObject().GetComponentInParent<Piece>() : nullptr;
    }
};

TEST_F(AimPreview, TheLineEndsAtTheBulletCentreOnTheFirstContact) {
    const float x = m.GetBoard().GetTilePosition(0, 2).x;
    Piece& piece = m.Spawn(m.normal, 4, 2);
    GunIndicatorController& line = Line(smg, false, x);
    line.Process({0.0f, 1.0f});
    const AimPath& path = line.LastPath();
    ASSERT_EQ(path.points.size(), 2u);
    // The piece is 1.04 high, so its lower edge lies 0.52 under its centre. The line must stop
    // another 0.12 below that.
    const float bottom = piece.GetTransform().Position().y - 1.04f / 2.0f;
    EXPECT_NEAR(path.points[1].y, bottom - 0.12f, 1e-3f);
    EXPECT_EQ(PieceOf(path.contacts[0]), &piece);
    EXPECT_NEAR(line.EndPosition().y, path.points[1].y, 1e-5f);
}

TEST_F(AimPreview, TheLaserSightShowsTwoBounces) {
    GunIndicatorController& line = Line(smg, true, 0.0f);
    line.Process(Vector2{-1.0f, 1.0f}.Normalized());
    const AimPath& path = line.LastPath();
    // The start, two turns and the end; without the sight the path has just a start and an end.
    ASSERT_EQ(path.points.size(), 4u);
    EXPECT_NEAR(path.points[1].x, -3.3f + 0.12f, 1e-3f);  // the left wall
    EXPECT_NEAR(path.points[2].x, 3.3f - 0.12f, 1e-3f);   // then the right one
}

TEST_F(AimPreview, APiercingPreviewPassesTheFirstGroupOfTouchingPieces) {
    const float x = m.GetBoard().GetTilePosition(0, 2).x;
    // Rows count downwards, so row 6 is met first. Rows 5 and 6 touch, while the empty rows 3 and
    // 4 separate them from row 2.
    Piece& lower = m.Spawn(m.normal, 6, 2);
    Piece& upper = m.Spawn(m.normal, 5, 2);
    Piece& beyond = m.Spawn(m.normal, 2, 2);
    GunIndicatorController& line = Line(rifle, false, x);
    line.Process({0.0f, 1.0f});
    const AimPath& path = line.LastPath();
    ASSERT_EQ(path.contacts.size(), 1u);
    EXPECT_EQ(PieceOf(path.contacts[0]), &beyond);
    ASSERT_EQ(path.passedThrough.size(), 2u);
    EXPECT_EQ(PieceOf(path.passedThrough[0]), &lower);
    EXPECT_EQ(PieceOf(path.passedThrough[1]), &upper);
}

}  // namespace
}  // namespace Ombrel::Gameplay
