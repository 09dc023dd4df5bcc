#include "presentation/ui_animations/sequence_animation.h"

#include "engine/tween/tweens.h"

namespace Ombrel::Util::UIAnimations {

std::optional<engine::Tween> SequenceAnimation::Play(engine::Scene& scene) const {
    engine::Tween sequence = engine::tween::NewSequence(scene);
    for (const ScriptedAnimationPtr& child : Animations) {
        if (!child)
            continue;
        std::optional<engine::Tween> played = child->Play(scene);
        if (!played)
            continue;
        if (child->AddBehaviour == AnimationAddBehaviour::JOIN)
            sequence.Join(*played);
        else
            sequence.Append(*played);
    }
    return sequence;
}

ScriptedAnimationPtr SequenceAnimation::Remapped(const engine::CloneMap& map) const {
    auto copy = std::make_shared<SequenceAnimation>(*this);
    for (ScriptedAnimationPtr& child : copy->Animations)
        child = RemapAnimation(child, map);
    return copy;
}

}  // namespace Ombrel::Util::UIAnimations
