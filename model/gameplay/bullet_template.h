// bullet_template.h -- what a fired bullet is made from: its look, collider and modifiers.
//
// Modifiers change what a hit does (pierce, split, poison, backstab, growing damage); the
// match's bullet reads them from here when it creates the bullet.
#pragma once

#include <string>
#include <vector>

#include "model/config/remote/remote_values.h"
#include "model/gameplay/asset.h"

namespace Ombrel::Model::Gameplay {

enum class BulletModifierKind {
    Backstab,
    PoisonBullets,
    RaiseDamageOnBounce,
    SniperBullet,
    SpreadBullets
};

struct BulletModifier {
    virtual ~BulletModifier() = default;
    virtual BulletModifierKind Kind() const = 0;
};

struct BulletTemplate;

// Extra damage for hits on a piece's top side (from behind).
struct BackstabModifier : BulletModifier {
    RemoteFloat ExtraDamageMultiplier;
    BulletModifierKind Kind() const override { return BulletModifierKind::Backstab; }
};

// Poisons the pieces it hits, one dose of floor(multiplier * damage).
struct PoisonBulletsModifier : BulletModifier {
    RemoteFloat PoisonDamageMultiplier;
    std::string PoisonGfxTemplate;
    BulletModifierKind Kind() const override { return BulletModifierKind::PoisonBullets; }
};

// Damage grows with every collision.
struct RaiseDamageOnBounceModifier : BulletModifier {
    RemoteInt DamageIncreasePerBounce;
    BulletModifierKind Kind() const override { return BulletModifierKind::RaiseDamageOnBounce; }
};

// Flies through the first group of touching pieces, damaging each once.
struct SniperBulletModifier : BulletModifier {
    float PierceDamageMultiplier = 1.0f;
    BulletModifierKind Kind() const override { return BulletModifierKind::SniperBullet; }
};

// Splits into two more bullets (+-30 degrees) on its first collision.
struct SpreadBulletsModifier : BulletModifier {
    Asset<Gameplay::BulletTemplate> BulletTemplate;  // the two child bullets
    BulletModifierKind Kind() const override { return BulletModifierKind::SpreadBullets; }
};

struct BulletTemplate {
    std::string name;        // asset name
    std::string sprite;      // body sprite
    std::string glowSprite;  // glow sprite drawn under the body
    float radius = 0.12f;    // circle collider, world units
    // The bullet's own hit deals no damage; a modifier deals it instead.
    bool disableDamage = false;
    std::vector<Asset<BulletModifier>> modifiers;

    // The first modifier of that kind, or null.
    template <typename T>
    const T* Find() const {
        for (const auto& m : modifiers) {
            if (auto* found = dynamic_cast<const T*>(m.get()))
                return found;
        }
        return nullptr;
    }
};

}  // namespace Ombrel::Model::Gameplay
