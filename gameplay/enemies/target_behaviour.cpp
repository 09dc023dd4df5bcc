// target_behaviour.cpp -- hits and the look of the hits left.
#include "gameplay/enemies/target_behaviour.h"

#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/piece.h"

namespace Ombrel::Gameplay {

void TargetBehaviour::Awake() {
    Piece* piece = GetObject().GetComponentInParent<Piece>();
    if (!piece)
        return;
    _piece = engine::Handle<Piece>(piece);
    // Every contact counts as a shield bounce: no damage from the bullet's power.
    const int shield = engine::Layers::NameToLayer("Shield");
    piece->GetObject().SetLayer(shield >= 0 ? shield : Layers::Shield);
    _bounced = piece->OnBulletBouncedOnShield.Subscribe([this](Piece& p) {
        p.Damage(1);
        Layout();
    });
    Layout();
}

void TargetBehaviour::OnDestroy() {
    _bounced.Reset();
}

void TargetBehaviour::Layout() {
    const Piece* piece = _piece.Get();
    if (!piece)
        return;
    const int health = piece->Health();
    if (health < 1 || static_cast<int>(healthSprites.size()) < health)
        return;
    _shown = health - 1;
    if (auto* r = targetSprite.Get())
        r->sprite = healthSprites[static_cast<std::size_t>(_shown)];
}

}  // namespace Ombrel::Gameplay
