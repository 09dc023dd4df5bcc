// target_behaviour.h -- a challenge target: every bullet bounces off it and each contact takes
// one hit point, whatever the bullet's power; its sprite shows the hits left.
#pragma once

#include <vector>

#include "engine/core/subscription.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace Ombrel::Gameplay {

class Piece;

class TargetBehaviour final : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> targetSprite;
    // Entry n - 1 is shown with n hits left.
    std::vector<engine::SpritePtr> healthSprites;

    void Awake() override;
    void OnDestroy() override;

    // The entry of healthSprites on show; -1 before any.
    int ShownEntry() const { return _shown; }

private:
    void Layout();

    engine::Handle<Piece> _piece;
    engine::Subscription _bounced;
    int _shown = -1;
};

}  // namespace Ombrel::Gameplay
