// frozen_enemy.h -- a frozen piece: every bullet hit shatters some ice a moment later, which
// deals damageMultiplier of that bullet's damage again. Each status is its own child object of
// the piece, so two freezes add up.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "gameplay/common/event.h"

namespace Ombrel::Gameplay {

class Bullet;
class Piece;

class FrozenEnemy final : public engine::Component {
public:
    std::string freezeAttackGfxTemplate = "fx_ice_shatter";
    float damageMultiplier = 0.7f;  // of the hitting bullet's damage
    engine::Handle<Piece> parentPiece;

    void Awake() override;
    void OnDestroy() override;

private:
    void HandleAttacked(Bullet* bullet);
    void HandleDamaged(Piece& piece);
    engine::Routine Shatter(int damage);

    engine::Handle<engine::SceneObject> _freezeAttackGfx;
    Subscription _attacked, _damaged;
};

}  // namespace Ombrel::Gameplay
