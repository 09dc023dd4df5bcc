// poisoned.h -- a poisoned piece: loses PoisonDamage each time a turn's shooting ends, for
// RemoveAfterRounds turns, with the poison effect on its graphic meanwhile.
#pragma once

#include <string>

#include "engine/core/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

namespace Ombrel::Gameplay {

class Piece;

class Poisoned final : public engine::Component {
public:
    std::string PoisonGfxTemplate;  // object template of the effect
    int PoisonDamage = 0;
    int RemoveAfterRounds = 1;
    // Deal one dose at once when applied.
    bool DamageOnPoisoned = false;
    // Given by a powerup: its doses count as powerup damage.
    bool countsAsPowerup = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleShootingFinished();
    void Dose(Piece& piece);

    engine::Handle<Piece> _piece;
    engine::Handle<engine::SceneObject> _poisonInstance;
    // Reset on the last dose: a piece marked for destruction takes no more.
    engine::Subscription _handler;
};

}  // namespace Ombrel::Gameplay
