// enemy_bomb_explosion.cpp -- the blast's damage.
#include "gameplay/status_effects/enemy_bomb_explosion.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "gameplay/board/piece.h"

namespace Ombrel::Gameplay {

int EnemyBombExplosion::DamageFor(float multiplier, int maxHealth) {
    return static_cast<int>(multiplier * static_cast<float>(maxHealth));
}

void EnemyBombExplosion::OnTriggerEnter(const engine::physics::Collision& collision) {
    engine::SceneObject* other = collision.OtherObject();
    Piece* piece = other ? other->GetComponentInParent<Piece>() : nullptr;
    // A piece already dead waits for its removal; a second blow would count its kill twice.
    if (!piece || piece->Health() <= 0)
        return;
    if (std::any_of(_hit.begin(), _hit.end(),
                    [piece](const engine::Handle<Piece>& h) { return h.Get() == piece; }))
        return;
    _hit.push_back(engine::Handle<Piece>(piece));
    piece->Damage(DamageFor(damageMultiplier, piece->MaxHealth()));
}

}  // namespace Ombrel::Gameplay
