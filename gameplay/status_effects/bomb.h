// bomb.h -- the bomb a piece carries: the piece hits the wall harder, and when it dies the bomb
// blows up where it stood. A hidden bomb (the spawn does not carry one) never starts.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace Ombrel::Gameplay {

class Piece;

class Bomb final : public engine::Component {
public:
    std::string explosionTemplate;  // an effect carrying EnemyBombExplosion and its trigger
    float wallDamageMultiplier = 2.0f;
    // Fraction of their own maximum health the blast takes from the pieces it reaches.
    float enemyDamageMultiplier = 0.2f;

    void Start() override;
    void OnDestroy() override;

    // Creates the explosion at `position`, plays it to its end and removes it.
    static engine::Routine Explode(engine::Scene& scene, std::string explosionTemplate,
                                   engine::Vector3 position, float enemyDamageMultiplier);

private:
    void HandlePieceDamaged(Piece& piece);

    engine::Handle<Piece> _piece;
    engine::Subscription _damaged;
};

}  // namespace Ombrel::Gameplay
