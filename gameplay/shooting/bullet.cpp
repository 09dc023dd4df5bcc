// bullet.cpp -- flight, hits and bounces of a bullet.
#include "gameplay/shooting/bullet.h"

#include <cmath>

#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/util/created_msg.h"
#include "framework/util/messager.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_feedback.h"

namespace Ombrel::Gameplay {

namespace phys = engine::physics;

// Keeps a bullet flying at constant speed along a stored unit direction, v, which after Start
// changes only on collisions. Start derives v from the velocity the body was given, and
// FixedUpdate writes v times speed back on each physics step. OnCollisionEnter deals damage,
// announces the hit through OnHit and then works out the next v. The body and sprites are held by
// handles that may be empty, so they are tested at each use.
bool DamageWithBullet(Piece& piece, Bullet& bullet, engine::Vector3 pointOfImpact) {
    return piece.DamageWith(&bullet, bullet.damage, pointOfImpact);
}

void Bullet::SetRenderers(engine::SpriteRenderer* body, engine::SpriteRenderer* glow) {
    _renderer = engine::Handle<engine::SpriteRenderer>(body);
    _gfxRenderer = engine::Handle<engine::SpriteRenderer>(glow);
}

phys::RigidBody* Bullet::RigidBody() const { return _body.Get(); }

// TurnSprite writes the heading to the sprites, so the body sprite is asked first; the bullet's
// own transform is the fallback.
float Bullet::Rotation() const {
    if (auto* r = _renderer.Get())
        return r->GetTransform().EulerAngles().z;
    return GetTransform().EulerAngles().z;
}

engine::Vector2 Bullet::Velocity() const {
    if (auto* b = _body.Get())
        return b->Velocity();
    return v * speed;
}

// Reuses a body already on the object and adds a ProjectileBody only when there is none, so
// repeated calls are harmless.
void Bullet::EnsureRigidBody() {
    if (_body.Get())
        return;
    phys::RigidBody* body = GetObject().GetComponent<phys::RigidBody>();
    if (!body)
        body = &GetObject().AddComponent<phys::ProjectileBody>();
    _body = engine::Handle<phys::RigidBody>(body);
}

// Sets the body only and leaves v alone. Call it before Start, which reads the direction from the
// body; later, the next FixedUpdate overwrites it.
void Bullet::SetVelocity(engine::Vector2 velocity) {
    EnsureRigidBody();
    if (auto* b = _body.Get())
        b->SetVelocity(velocity);
}

void Bullet::Awake() {
    if (auto* body = GetObject().GetComponent<phys::RigidBody>())
        _body = engine::Handle<phys::RigidBody>(body);
    // Sent before Start has run, so listeners get a bullet whose direction is not yet settled.
    if (auto* messager = Util::Messager::Instance(GetScene()))
        messager->SendMessage(CreatedMsg<engine::Handle<Bullet>>(engine::Handle<Bullet>(this)));
}

void Bullet::Start() {
    const int shield = engine::Layers::NameToLayer("Shield");
    _shieldLayer = shield >= 0 ? shield : Layers::Shield;
    engine::Vector2 vel = Velocity();
    if (auto* b = _body.Get())
        vel = b->Velocity();
    // A body at rest has no direction to normalise and would cause a division by zero, so it
    // leaves diagonally up and right.
    if (vel.SqrLength() < 1e-10f)
        vel = {0.5f, 0.5f};
    // Only the direction of the given velocity counts: (6, 8) with speed 5 becomes v (0.6, 0.8)
    // and a body velocity of (3, 4).
    const engine::Vector2 dir = vel / vel.Length();
    if (auto* b = _body.Get())
        b->SetVelocity(dir * speed);
    v = dir;
    TurnSprite();
}

void Bullet::FixedUpdate() {
    if (auto* b = _body.Get())
        b->SetVelocity(v * speed);
}

engine::Vector2 Bullet::NewDirection(engine::Vector2 velocityAfter, engine::Vector2 before,
                                     engine::Vector2 normal) {
    const float len = velocityAfter.Length();
    engine::Vector2 d = len < 0.00001f ? engine::Vector2{} : velocityAfter / len;
    const bool vertical = std::fabs(std::fabs(normal.x) - 1.0f) < 1e-4f && std::fabs(normal.y) < 1e-4f;
    // A dot below -0.99 means a return within about 8 degrees of the way it came. Without the
    // tilt, a level shot could bounce between two walls forever. Arriving along (1, 0) and leaving
    // along (-1, 0), it gets about (-0.97, 0.26); a zero y counts as upward.
    if (engine::Vector2::Dot(d, before) < -0.99f && vertical) {
        d = {d.x >= 0.0f ? angle.x : -angle.x, d.y >= 0.0f ? angle.y : -angle.y};
    }
    if (d.x == 0.0f && d.y == 0.0f)
        d = engine::Vector2::Up();
    return d;
}

void Bullet::OnCollisionEnter(const phys::Collision& collision) {
    // Damage or a listener may destroy this bullet, so the handle is tested after each before any
    // member is touched again.
    engine::Handle<Bullet> self(this);
    engine::SceneObject* other = collision.OtherObject();
    Piece* piece = other ? other->GetComponentInParent<Piece>() : nullptr;
    engine::Handle<Piece> pieceHandle(piece);
    bool bounce = false;
    // The layer is tested before the piece, so a shield belonging to a piece bounces the bullet
    // without damage. The bounce flag only informs listeners: a piece hit reports false, yet the
    // bullet is still deflected below.
    if (collision.otherLayer == _shieldLayer) {
        if (piece)
            piece->BulletBouncedOnShield();
        bounce = true;
    } else {
        const engine::Vector3 here = GetTransform().Position();
        const engine::Vector2 point =
            collision.contactCount > 0 ? collision.contacts[0].point : engine::Vector2{here.x, here.y};
        if (piece) {
            if (!disableDamage)
                piece->DamageWith(this, damage, {point.x, point.y, 0.0f});
            bounce = false;
        } else {
            MatchFeedback::Of(GetScene()).PlaySfx(bounceSfx);
            bounce = true;
        }
    }
    if (!self.Get())
        return;
    // Runs after the bullet's own damage, so a listener that raises damage affects later hits. The
    // piece is read through its handle again because the damage may have removed it.
    OnHit.Invoke(collision, pieceHandle.Get(), bounce);
    if (!self.Get())
        return;
    const engine::Vector2 normal =
        collision.contactCount > 0 ? collision.contacts[0].normal : engine::Vector2{};
    // The old v still holds the direction before the hit, which NewDirection needs for comparison.
    v = NewDirection(collision.velocity, v, normal);
    TurnSprite();
}

void Bullet::TurnSprite() {
    // The sprites point up at zero rotation, hence the 90 degrees taken off: v (0, 1) gives 0 and
    // v (1, 0) gives -90.
    const float deg = std::atan2(v.y, v.x) * 57.29578f - 90.0f;
    if (auto* r = _renderer.Get())
        r->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, deg});
    // Round glows do not mind; stretched ones (the pierce's) follow the flight.
    if (auto* g = _gfxRenderer.Get())
        g->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, deg});
}

}  // namespace Ombrel::Gameplay
