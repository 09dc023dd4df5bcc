// weapon_swap.h -- the held gun shows its firing sprite while the character shoots.
#pragma once

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "gameplay/common/sprite_animator.h"

namespace Ombrel::Gameplay {

// Each frame Update compares the animator's state with "Shooting" and shows either `on` or `off`,
// never both. Without an animator the gun counts as not firing, so `off` shows; a missing renderer
// is skipped.
class WeaponSwap final : public engine::Component {
public:
    engine::Handle<SpriteAnimator> animator;
    engine::Handle<engine::SpriteRenderer> off;
    engine::Handle<engine::SpriteRenderer> on;

    void Update() override {
        const SpriteAnimator* a = animator.Get();
        const bool firing = a && a->CurrentState() == "Shooting";
        if (auto* r = off.Get())
            r->visible = !firing;
        if (auto* r = on.Get())
            r->visible = firing;
    }
};

}  // namespace Ombrel::Gameplay
