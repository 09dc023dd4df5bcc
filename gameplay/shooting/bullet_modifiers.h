// bullet_modifiers.h -- components on a bullet that change what its hits do. Each finds the
// Bullet on its own object and listens to its hits from creation on.
#pragma once

#include <string>

#include "engine/physics/contact_receiver.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "gameplay/common/event.h"
#include "model/config/remote/remote_values.h"

namespace Ombrel::Gameplay {

class Bullet;
class Piece;

// Hits on a piece's top side (from behind) deal floor(ExtraDamageMultiplier x damage).
class Backstab final : public engine::Component {
public:
    Model::Gameplay::RemoteFloat ExtraDamageMultiplier;
    void Awake() override;

private:
    void HandleHit(const engine::physics::Collision& c, Piece* piece, bool bounce);
    engine::Handle<Bullet> _bullet;
    Subscription _hit;
};

// Poisons a piece it hits (once per piece): one dose of floor(multiplier x damage).
class PoisonBullets final : public engine::Component {
public:
    Model::Gameplay::RemoteFloat PoisonDamageMultiplier;
    std::string PoisonGfxTemplate;
    void Awake() override;

private:
    void HandleHit(Piece* piece, bool bounce);
    engine::Handle<Bullet> _bullet;
    Subscription _hit;
};

// Every collision adds DamageIncreasePerBounce to the bullet's damage (for the next hits).
class RaiseDamageOnBounce final : public engine::Component {
public:
    Model::Gameplay::RemoteInt DamageIncreasePerBounce;
    void Awake() override;

private:
    engine::Handle<Bullet> _bullet;
    Subscription _hit;
};

// Splits once, on its first collision, into two more bullets at +-30 degrees.
class SpreadBullets final : public engine::Component {
public:
    std::string BulletTemplate;  // object template of the two new bullets
    void Awake() override;

private:
    void Split();
    engine::Handle<Bullet> _bullet;
    Subscription _hit;
};

// Pierce: flies through the first group of touching pieces, damaging each once with
// floor(PierceDamageMultiplier x damage), then behaves as a normal bullet.
class SniperBullet final : public engine::Component, public engine::physics::ContactReceiver {
public:
    float PierceDamageMultiplier = 1.0f;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(const engine::physics::Collision& c) override;
    void OnTriggerExit(const engine::physics::Collision& c) override;
    bool IsPiercing() const { return _piercing; }

private:
    void EndPierce();
    engine::Handle<engine::SceneObject> _triggerObject;
    int _collisionCount = 0;
    engine::Handle<Bullet> _bullet;
    Subscription _hit;
    bool _piercing = false;
};

}  // namespace Ombrel::Gameplay
