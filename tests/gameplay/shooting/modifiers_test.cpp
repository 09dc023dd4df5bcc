// Bullet modifiers and shields in flight: backstab, poison, growing damage, shield bounces.
#include <gtest/gtest.h>

#include "framework/util/messager.h"
#include "gameplay/common/shooting_finished_msg.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/shooting/player.h"
#include "gameplay/status_effects/poisoned.h"
#include "tests/gameplay/support/match_fixture.h"

namespace Ombrel::Gameplay {
namespace {

using namespace Testing;
using engine::Vector2;

// Fires single bullets at pieces in a MatchFixture and checks what a modifier on the bullet's
// template, or a shield on the piece, does to health, damage and flight. WithModifier builds a
// template around one modifier, and the fixture wraps each such template in a gun of its own.
// FireUp places the player under a column, arms the gun and shoots; the test then steps the clock
// and reads the piece or the bullet. The step times are part of the checks, since they decide
// which collisions have happened by then.
Asset<Model::Gameplay::BulletTemplate> WithModifier(const std::string& name,
                                                    Asset<Model::Gameplay::BulletModifier> m,
                                                    bool disableDamage = false) {
    auto t = std::make_shared<Model::Gameplay::BulletTemplate>(*MakeBulletTemplate(name, 0.12f, {std::move(m)}));
    t->disableDamage = disableDamage;
    return t;
}

struct Modifiers : ::testing::Test {
    Asset<Model::Gameplay::Gun> backstab = [] {
        auto m = std::make_shared<Model::Gameplay::BackstabModifier>();
        m->ExtraDamageMultiplier = RemoteFloat::Fixed(3.0f);
        // The true switches off the bullet's own damage, so the modifier deals the whole blow and
        // a hit is not counted twice.
        return MakeGun("Backstabber", WithModifier("bullet_backstab", m, true), {0.0f}, 1);
    }();
    Asset<Model::Gameplay::Gun> venom = [] {
        auto m = std::make_shared<Model::Gameplay::PoisonBulletsModifier>();
        m->PoisonDamageMultiplier = RemoteFloat::Fixed(0.6f);
        m->PoisonGfxTemplate = "status_poisoned";
        return MakeGun("Venom Blaster", WithModifier("bullet_poison", m), {0.0f}, 1);
    }();
    Asset<Model::Gameplay::Gun> ricochet = [] {
        auto m = std::make_shared<Model::Gameplay::RaiseDamageOnBounceModifier>();
        m->DamageIncreasePerBounce = RemoteInt::Fixed(2);
        return MakeGun("Ricochet", WithModifier("bullet_ricochet", m), {0.0f}, 1);
    }();
    Asset<Model::Gameplay::Gun> plain = MakeGun("Submachine Gun", MakeBulletTemplate("bullet_basic"), {0.0f}, 1);
    // Built last, since it takes the guns declared above it.
    MatchFixture m{{backstab, venom, ricochet, plain}};

    // Fires one bullet straight up the column.
    void FireUp(const Asset<Model::Gameplay::Gun>& gun, int column) {
        Player& p = m.GetPlayer();
        const Vector2 col = m.GetBoard().GetTilePosition(0, column);
        p.GetTransform().SetPosition({col.x, p.GetTransform().Position().y, 0.0f});
        p.InitializeGun(gun, 0, 0, {}, false);
        p.SetEnabled(true);
        // Lets the player's move reach the physics world before the shot.
        m.Step();
        // ASSERT_TRUE leaves only this helper: a refused shot is recorded as a failure, but the
        // calling test carries on.
        ASSERT_TRUE(p.ShootAt({col.x, 2.0f}));
    }
    // Null unless exactly one bullet exists, so callers check the result before using it.
    Bullet* TheBullet() {
        auto all = m.scene.FindObjectsOfType<Bullet>();
        return all.size() == 1 ? all[0] : nullptr;
    }
};

TEST_F(Modifiers, BackstabHitsHardOnlyFromBehind) {
    Piece& front = m.Spawn(m.normal, 5, 2);  // health 10
    FireUp(backstab, 2);
    m.StepSeconds(0.6);
    EXPECT_EQ(front.Health(), 5);  // its front side: the bullet's own damage, dealt by the modifier

    FireUp(backstab, 4);
    m.StepSeconds(1.6);
    // Placed once the bullet has turned at the ceiling: it comes down on the piece's top side.
    Piece& below = m.Spawn(m.normal, 5, 4);
    // The blow of 15 would exceed the 10 health a normal piece starts with, and the exact loss
    // could not be read.
    below.SetHealth(40);
    m.StepSeconds(1.5);
    EXPECT_EQ(below.Health(), 40 - 15);  // floor(3 x 5)
}

TEST_F(Modifiers, PoisonTakesOneDoseWhenTheShootingEndsAndThenWearsOff) {
    Piece& piece = m.Spawn(m.normal, 5, 2);
    piece.SetHealth(40);
    FireUp(venom, 2);
    m.StepSeconds(0.6);
    EXPECT_EQ(piece.Health(), 35);
    auto* poisoned = piece.GetObject().GetComponent<Poisoned>();
    ASSERT_NE(poisoned, nullptr);
    EXPECT_EQ(poisoned->PoisonDamage, 3);  // floor(0.6 x 5)
    m.Step();
    auto* messager = Util::Messager::Instance(m.scene);
    // The test sends the message itself in place of a finished volley. Handlers run before
    // SendMessage returns, so the dose shows at once: 35 - 3 = 32.
    messager->SendMessage(ShootingFinishedMsg{});
    EXPECT_EQ(piece.Health(), 32);
    m.Step();
    EXPECT_EQ(piece.GetObject().GetComponent<Poisoned>(), nullptr);
    // A second end of shooting finds no poison left, so the health stays at 32.
    messager->SendMessage(ShootingFinishedMsg{});
    EXPECT_EQ(piece.Health(), 32);
}

TEST_F(Modifiers, RicochetGrowsDamageWithEveryCollision) {
    FireUp(ricochet, 2);
    m.StepSeconds(2.0);  // one bounce off the ceiling
    ASSERT_NE(TheBullet(), nullptr);
    // Each collision adds 2 to the starting 5, so the time stepped must cover the ceiling and
    // nothing more; a second collision would give 9.
    EXPECT_EQ(TheBullet()->damage, 5 + 2);
}

TEST_F(Modifiers, AShieldSendsTheBulletBackWithoutDamageAndThePieceLaughs) {
    Piece& piece = m.Spawn(m.normal, 5, 2, 0, true);
    int bounced = 0;
    auto sub = piece.OnBulletBouncedOnShield.Subscribe([&](Piece&) { ++bounced; });
    FireUp(plain, 2);
    m.StepSeconds(0.6);
    EXPECT_EQ(bounced, 1);
    // Still the full health of a normal piece.
    EXPECT_EQ(piece.Health(), 10);
    EXPECT_EQ(piece.EnemyGraphic()->GetComponentInChildren<SpriteAnimator>()->CurrentState(), "Laugh");
    ASSERT_NE(TheBullet(), nullptr);
    // The bullet went up, so a negative y shows that the shield turned it round.
    EXPECT_LT(TheBullet()->Direction().y, 0.0f);
}

}  // namespace
}  // namespace Ombrel::Gameplay
