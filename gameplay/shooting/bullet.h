// bullet.h -- a fired bullet: constant speed, direction changed only by collisions, damage on
// every piece it touches, a bounce off shields and walls. Modifiers on its template react to
// its hits (OnHit).
#pragma once

#include "engine/physics/contact_receiver.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "gameplay/common/event.h"
#include "model/gameplay/audio_event.h"
#include "model/gameplay/bullet_generator.h"

namespace Ombrel::Gameplay {

class Piece;

class Bullet final : public engine::Component,
                     public engine::physics::ContactReceiver,
                     public Model::Gameplay::IBulletBody {
public:
    static constexpr float MinimumReboundAngle = 15.0f;  // degrees

    float speed = 5.0f;  // world units per second
    int damage = 1;
    // The bullet's own hit deals nothing; a modifier deals it instead.
    bool disableDamage = false;
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> bounceSfx;
    // After every collision: the collision, the piece hit (or null), whether it bounced.
    Event<const engine::physics::Collision&, Piece*, bool> OnHit;

    // The unit vector 15 degrees above horizontal (cos 15, sin 15).
    static constexpr engine::Vector2 angle{0.9659258f, 0.25881904f};

    void SetRenderers(engine::SpriteRenderer* body, engine::SpriteRenderer* glow);
    engine::physics::RigidBody* RigidBody() const;
    engine::SpriteRenderer* Renderer() const { return _renderer.Get(); }
    engine::SpriteRenderer* GfxRenderer() const { return _gfxRenderer.Get(); }
    // World rotation of the body sprite, degrees.
    float Rotation() const;
    engine::Vector2 Direction() const { return v; }
    engine::Vector2 Velocity() const;
    // Falling toward the player: the only way a bullet comes back through the bottom boundary
    // (it crosses it going up when fired).
    bool IsReturning() const { return Velocity().y < 0.0f; }

    // IBulletBody
    void EnsureRigidBody() override;
    void SetVelocity(engine::Vector2 velocity) override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& collision) override;

    // The direction after a collision: the mirrored velocity, except that a bullet sent
    // straight back by a vertical surface leaves 15 degrees off horizontal.
    static engine::Vector2 NewDirection(engine::Vector2 velocityAfter, engine::Vector2 before,
                                        engine::Vector2 contactNormal);

private:
    void TurnSprite();

    engine::Handle<engine::physics::RigidBody> _body;
    engine::Handle<engine::SpriteRenderer> _renderer;
    engine::Handle<engine::SpriteRenderer> _gfxRenderer;
    engine::Vector2 v{0.0f, 1.0f};
    int _shieldLayer = 14;
};

// A piece hit with the bullet's own damage (the one-argument DamageWith).
bool DamageWithBullet(Piece& piece, Bullet& bullet, engine::Vector3 pointOfImpact);

}  // namespace Ombrel::Gameplay
