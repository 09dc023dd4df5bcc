// frozen_enemy.cpp -- the shatter after each hit and the end of the frost with the piece.
#include "gameplay/status_effects/frozen_enemy.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/effect_playback.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/powerup_stats.h"
#include "gameplay/shooting/bullet.h"

namespace Ombrel::Gameplay {

// Makes a frozen piece take extra damage after each bullet hit. Awake prepares a hidden shatter
// effect and subscribes to the parent piece; an attack then starts Shatter, which plays the
// effect, waits for its length and only then deals the extra damage. Once the piece's health
// reaches zero, this object switches itself off.
void FrozenEnemy::Awake() {
    if (!freezeAttackGfxTemplate.empty()) {
        engine::SceneObject& fx =
            ObjectTemplates::Of(GetScene()).Instantiate(freezeAttackGfxTemplate, &GetTransform());
        fx.SetActive(false);
        _freezeAttackGfx = fx.GetHandle();
    }
    Piece* piece = GetObject().GetComponentInParent<Piece>();
    parentPiece = engine::Handle<Piece>(piece);
    if (!piece)
        return;
    _attacked = piece->OnPieceAttacked.Subscribe(
        [this](Piece&, Bullet* bullet, engine::Vector3) { HandleAttacked(bullet); });
    _damaged = piece->OnPieceDamaged.Subscribe([this](Piece& p) { HandleDamaged(p); });
}

void FrozenEnemy::HandleDamaged(Piece& piece) {
    if (piece.Health() <= 0)
        GetObject().SetActive(false);
}

void FrozenEnemy::HandleAttacked(Bullet* bullet) {
    // After the piece has died this object is inactive, so late hits start no shatter.
    if (!bullet || !GetObject().ActiveInHierarchy())
        return;
    // The damage is passed by value because the bullet may be gone before the wait ends.
    StartRoutine(Shatter(bullet->damage));
}

engine::Routine FrozenEnemy::Shatter(int damage) {
    float length = 0.0f;
    if (engine::SceneObject* fx = _freezeAttackGfx.Get()) {
        fx->SetActive(true);
        length = PlayEffect(*fx);
    }
    co_await engine::WaitForSeconds(std::max(length, 0.0f));
    // Both handles are resolved again after the wait, since the effect or the piece may have been
    // destroyed meanwhile.
    if (engine::SceneObject* fx = _freezeAttackGfx.Get())
        fx->SetActive(false);
    if (Piece* piece = parentPiece.Get()) {
        // The frost came from a powerup: what it adds counts as the powerup's.
        const int extra = static_cast<int>(damageMultiplier * static_cast<float>(damage));
        // Must come before Damage, as it needs the health the piece had before the extra hit.
        PowerupStats::Of(GetScene()).Count(piece->Health(), extra);
        piece->Damage(extra);
    }
}

void FrozenEnemy::OnDestroy() {
    _attacked = {};
    _damaged = {};
}

}  // namespace Ombrel::Gameplay
