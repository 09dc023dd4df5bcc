// bomb.cpp -- the bomb's wall damage and its explosion.
#include "gameplay/status_effects/bomb.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/status_effects/enemy_bomb_explosion.h"
#include "services/core/cv_main.h"

namespace Ombrel::Gameplay {

namespace {
// An explosion without an animation still lasts this long, so its trigger gets a physics step.
constexpr float kShortestBlast = 0.1f;

// Removes the explosion however its routine ends (the host piece may go first).
struct ExplosionGuard {
    engine::Handle<engine::SceneObject> fx;
    ~ExplosionGuard() {
        if (auto* o = fx.Get())
            engine::Destroy(o);
    }
};
}  // namespace

// Raises the carrier's wall damage and starts listening for its death. Without a Piece above it
// the bomb does nothing.
void Bomb::Start() {
    Piece* piece = GetObject().GetComponentInParent<Piece>();
    if (!piece)
        return;
    _piece = engine::Handle<Piece>(piece);
    // The product is cut to a whole number: strength 3 becomes 6 at a multiplier of 2, but 4 at
    // 1.5.
    piece->SetDamageStrength(
        static_cast<int>(wallDamageMultiplier * static_cast<float>(piece->DamageStrength())));
    _damaged = piece->OnPieceDamaged.Subscribe([this](Piece& p) { HandlePieceDamaged(p); });
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        services->Log().Debug("{0}", std::string("Bomb effect"));
}

void Bomb::OnDestroy() {
    _damaged.Reset();
}

void Bomb::HandlePieceDamaged(Piece& piece) {
    if (piece.Health() > 0)
        return;
    // Unsubscribing first keeps further damage to the dead piece from setting off a second
    // explosion.
    _damaged.Reset();
    // The routine runs on the piece, not on the bomb, and gets its settings as arguments, so it
    // reads nothing from the Bomb.
    piece.StartRoutine(Explode(GetScene(), explosionTemplate, piece.GetTransform().Position(),
                               enemyDamageMultiplier));
}

engine::Routine Bomb::Explode(engine::Scene& scene, std::string explosionTemplate,
                              engine::Vector3 position, float enemyDamageMultiplier) {
    engine::SceneObject& fx = ObjectTemplates::Of(scene).Instantiate(explosionTemplate);
    fx.GetTransform().SetPosition(position);
    // The guard lives in the coroutine's frame, so the effect is destroyed both when the wait ends
    // and when the routine is cut off.
    ExplosionGuard guard{fx.GetHandle()};
    // Set before the first wait, so the blast has this bomb's multiplier before the routine first
    // yields.
    if (auto* blast = fx.GetComponentInChildren<EnemyBombExplosion>())
        blast->damageMultiplier = enemyDamageMultiplier;
    float length = kShortestBlast;
    if (auto* animator = fx.GetComponentInChildren<SpriteAnimator>()) {
        animator->Play("Play");
        length = std::max(animator->CurrentStateLength(), kShortestBlast);
    }
    co_await engine::WaitForSeconds(length);
}

}  // namespace Ombrel::Gameplay
