// scripted_animation.h -- the designer-composed animation tree: a node plays itself into
// a running tween; a sequence places each child after the previous one or with it.
#pragma once

#include <memory>
#include <optional>

#include "engine/scene/clone_map.h"
#include "engine/scene/scene.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace Ombrel::Util::UIAnimations {

enum class AnimationAddBehaviour {
    APPEND = 0,  // after the previous child
    JOIN = 1,    // together with the previous child
};

class ScriptedAnimation {
public:
    virtual ~ScriptedAnimation() = default;

    AnimationAddBehaviour AddBehaviour = AnimationAddBehaviour::APPEND;

    // Starts the animation; nothing when it has nothing to animate.
    virtual std::optional<engine::Tween> Play(engine::Scene& scene) const = 0;
    // A copy whose targets inside a cloned view point at the clone's elements.
    virtual std::shared_ptr<const ScriptedAnimation> Remapped(
        const engine::CloneMap& map) const = 0;
    // Seconds from Play to the end of the last move, lead-in delays counted, as written
    // (whether the targets are there or not).
    virtual float Length() const = 0;
};

using ScriptedAnimationPtr = std::shared_ptr<const ScriptedAnimation>;

inline ScriptedAnimationPtr RemapAnimation(const ScriptedAnimationPtr& a,
                                           const engine::CloneMap& map) {
    return a ? a->Remapped(map) : nullptr;
}

// A leaf on one property of one target, on real time (the global time scale does not
// hold it back).
class TweenerScriptedAnimation : public ScriptedAnimation {
public:
    engine::Ease Ease = engine::Ease::OutQuad;
    float Delay = 0.0f;
    // Runs from the given value to the target's current one.
    bool From = false;
    float Duration = 0.0f;

    std::optional<engine::Tween> Play(engine::Scene& scene) const override;
    float Length() const override { return Delay + Duration; }

protected:
    // Nothing when the target is gone or was never set.
    virtual std::optional<engine::Tween> GetTweener(engine::Scene& scene) const = 0;
};

}  // namespace Ombrel::Util::UIAnimations
