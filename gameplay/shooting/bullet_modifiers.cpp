// bullet_modifiers.cpp -- backstab, poison, growing damage, split and pierce.
#include "gameplay/shooting/bullet_modifiers.h"

#include <cmath>

#include "engine/physics/rigid_body.h"  // collider.h needs it complete
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/status_effects/poisoned.h"

namespace Ombrel::Gameplay {

namespace phys = engine::physics;

namespace {
// Changes what a bullet's hits do through components that sit beside it and subscribe to its OnHit
// event in Awake. Each keeps a handle to the Bullet and does nothing if there is none. Their
// callbacks run after the bullet has dealt its own damage and before it takes its new direction.
// Splitting and piercing are one-time effects that drop their subscription once used, while the
// others react for as long as they stay subscribed. Piercing also relies on a trigger object that
// it creates in Start and removes when it ends.
engine::Handle<Bullet> FindBullet(engine::Component& self) {
    return engine::Handle<Bullet>(self.GetObject().GetComponent<Bullet>());
}
}  // namespace

// --- Backstab

void Backstab::Awake() {
    _bullet = FindBullet(*this);
    if (Bullet* b = _bullet.Get()) {
        _hit = b->OnHit.Subscribe(
            [this](const phys::Collision& c, Piece* piece, bool bounce) { HandleHit(c, piece, bounce); });
    }
}

// Deals the whole hit, ordinary or from behind. The bullet needs disableDamage set, otherwise its
// own damage has already been dealt as well.
void Backstab::HandleHit(const phys::Collision& c, Piece* piece, bool bounce) {
    Bullet* bullet = _bullet.Get();
    if (!bullet || !piece || bounce)
        return;
    const engine::Vector2 normal = c.contactCount > 0 ? c.contacts[0].normal : engine::Vector2{};
    int dmg = bullet->damage;
    // A normal within about 37 degrees of straight up means the top side was struck. With a
    // multiplier of 1.5 and damage 3, the hit deals floor(4.5) = 4. Without contacts the normal is
    // zero and plain damage applies.
    if (engine::Vector2::Dot(normal, engine::Vector2::Up()) > 0.8f)
        dmg = static_cast<int>(std::floor(ExtraDamageMultiplier.Value() * static_cast<float>(bullet->damage)));
    piece->DamageWith(bullet, dmg, piece->GetTransform().Position());
}

// --- PoisonBullets

void PoisonBullets::Awake() {
    _bullet = FindBullet(*this);
    if (Bullet* b = _bullet.Get()) {
        _hit = b->OnHit.Subscribe(
            [this](const phys::Collision&, Piece* piece, bool bounce) { HandleHit(piece, bounce); });
    }
}

void PoisonBullets::HandleHit(Piece* piece, bool bounce) {
    Bullet* bullet = _bullet.Get();
    if (!bullet || !piece || bounce)
        return;
    // A piece that still carries the component is left as it is, so further hits neither stack nor
    // renew the poison.
    if (piece->GetObject().GetComponent<Poisoned>())
        return;
    // The dose is fixed from the bullet's damage at this moment: 5 at a multiplier of 0.5 gives 2.
    const int dose =
        static_cast<int>(std::floor(PoisonDamageMultiplier.Value() * static_cast<float>(bullet->damage)));
    // Configured before Start, which shows the effect.
    Poisoned& poisoned = piece->GetObject().AddComponent<Poisoned>();
    poisoned.PoisonGfxTemplate = PoisonGfxTemplate;
    poisoned.PoisonDamage = dose;
}

// --- RaiseDamageOnBounce

void RaiseDamageOnBounce::Awake() {
    _bullet = FindBullet(*this);
    if (Bullet* b = _bullet.Get()) {
        // Counts walls and shields as well as pieces. Since the bullet deals its damage before
        // this runs, a start of 1 with an increase of 2 deals 1, then 3, then 5.
        _hit = b->OnHit.Subscribe([this](const phys::Collision&, Piece*, bool) {
            if (Bullet* bullet = _bullet.Get())
                bullet->damage += DamageIncreasePerBounce.Value();
        });
    }
}

// --- SpreadBullets

void SpreadBullets::Awake() {
    _bullet = FindBullet(*this);
    if (Bullet* b = _bullet.Get())
        _hit = b->OnHit.Subscribe([this](const phys::Collision&, Piece*, bool) { Split(); });
}

void SpreadBullets::Split() {
    _hit.Reset();  // splits once
    Bullet* bullet = _bullet.Get();
    if (!bullet)
        return;
    engine::Scene& scene = GetScene();
    engine::Transform* parent = bullet->GetTransform().Parent();
    const engine::Vector3 position = bullet->GetTransform().Position();
    // Read from the bullet's Velocity rather than its Direction, which still holds the heading
    // from before this hit.
    const engine::Vector2 velocity = bullet->Velocity();
    constexpr float kSplitRadians = 0.5235988f;
    Bullet* last = nullptr;
    // The positive sign turns counter-clockwise. A parent velocity of (0, 5) gives children at
    // about (-2.5, 4.33) and (2.5, 4.33). The parent itself flies on, so three bullets result.
    for (float sign : {1.0f, -1.0f}) {
        engine::SceneObject& made = ObjectTemplates::Of(scene).Instantiate(BulletTemplate, parent);
        made.GetTransform().SetPosition(position);
        Bullet* child = made.GetComponent<Bullet>();
        if (!child)
            child = &made.AddComponent<Bullet>();
        child->speed = bullet->speed;
        // The current damage is copied, so increases gained before the split carry over to the
        // children.
        child->damage = bullet->damage;
        child->bounceSfx = bullet->bounceSfx;
        if (child->GfxRenderer() && bullet->GfxRenderer())
            child->GfxRenderer()->material = bullet->GfxRenderer()->material;
        if (child->Renderer() && bullet->Renderer())
            child->Renderer()->material = bullet->Renderer()->material;
        const float a = sign * kSplitRadians;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // Gives the child a body if it lacks one. Its Start then keeps only the direction and
        // applies the copied speed.
        child->SetVelocity({velocity.x * c - velocity.y * s, velocity.x * s + velocity.y * c});
        last = child;
    }
    // The parent takes the children's look, so the three read as one family.
    if (last && last->Renderer() && bullet->Renderer()) {
        bullet->Renderer()->sprite = last->Renderer()->sprite;
        bullet->Renderer()->GetTransform().SetLocalScale(last->Renderer()->GetTransform().LocalScale());
        bullet->GetTransform().SetLocalScale(last->GetTransform().LocalScale());
    }
}

// --- SniperBullet

void SniperBullet::Awake() {
    _bullet = FindBullet(*this);
    // Any solid collision ends the pierce, whatever was hit; pieces flown through are reported by
    // the trigger callbacks instead.
    if (Bullet* b = _bullet.Get())
        _hit = b->OnHit.Subscribe([this](const phys::Collision&, Piece*, bool) { EndPierce(); });
}

// Puts the bullet on its own layer and gives it a child trigger with the same radius and offset,
// so the trigger follows the flight and senses pieces where the bullet's body is. Without a circle
// collider to copy, a radius of 0.5 is used.
void SniperBullet::Start() {
    Bullet* bullet = _bullet.Get();
    if (!bullet)
        return;
    bullet->GetObject().SetLayer(Layers::SniperBullet);
    engine::SceneObject& trigger = GetScene().CreateObject("Trigger", &bullet->GetTransform());
    trigger.SetLayer(0);
    auto* own = bullet->GetObject().GetComponent<phys::CircleCollider>();
    auto& circle = trigger.AddComponent<phys::CircleCollider>();
    circle.SetRadius(own ? own->Radius() : 0.5f);
    circle.SetOffset(own ? own->Offset() : engine::Vector2{});
    circle.SetTrigger(true);
    _triggerObject = trigger.GetHandle();
    _collisionCount = 0;
    _piercing = true;
}

void SniperBullet::OnTriggerEnter(const phys::Collision& c) {
    engine::SceneObject* trigger = _triggerObject.Get();
    // Contacts of other colliders can arrive here too, so only those of the created trigger count.
    if (!_piercing || !trigger || !c.collider || &c.collider->GetObject() != trigger)
        return;
    if (c.otherLayer != Layers::Piece)
        return;
    // Counted before the piece is looked up, so that every counted entry is matched by its exit
    // even if no Piece component is found.
    _collisionCount += 1;
    Bullet* bullet = _bullet.Get();
    engine::SceneObject* other = c.OtherObject();
    Piece* piece = other ? other->GetComponentInParent<Piece>() : nullptr;
    if (bullet && piece) {
        const int dmg = static_cast<int>(
            std::floor(PierceDamageMultiplier * static_cast<float>(bullet->damage)));
        piece->DamageWith(bullet, dmg, piece->GetTransform().Position());
    }
}

// The count is the number of piece colliders overlapped right now. Entering A and B gives 2,
// leaving A gives 1, and leaving B gives 0 and ends the pierce. Touching pieces thus pass as one
// group, because the next is entered before the last is left.
void SniperBullet::OnTriggerExit(const phys::Collision& c) {
    engine::SceneObject* trigger = _triggerObject.Get();
    if (!_piercing || !trigger || !c.collider || &c.collider->GetObject() != trigger)
        return;
    if (c.otherLayer != Layers::Piece)
        return;
    _collisionCount -= 1;
    if (_collisionCount <= 0)
        EndPierce();
}

void SniperBullet::EndPierce() {
    if (!_piercing)
        return;
    // Cleared first, so that a trigger exit caused by the clean-up below is ignored and this runs
    // once.
    _piercing = false;
    _hit.Reset();
    if (Bullet* bullet = _bullet.Get())
        bullet->GetObject().SetLayer(Layers::Bullet);
    if (auto* trigger = _triggerObject.Get())
        engine::Destroy(trigger);
    _triggerObject = {};
    // Removes only this modifier; the bullet, back on its normal layer, flies on.
    engine::Destroy(this);
}

}  // namespace Ombrel::Gameplay
