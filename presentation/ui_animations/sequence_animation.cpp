/*
 * Plays a list of child animations as one real-time tween and works out its length without playing
 * it. Play and Length must place children by the same rule, since the predicted length is used for
 * timing.
 */
#include "presentation/ui_animations/sequence_animation.h"

#include <algorithm>

#include "engine/tween/tweens.h"

namespace Ombrel::Util::UIAnimations {

std::optional<engine::Tween> SequenceAnimation::Play(engine::Scene& scene) const {
    engine::Tween sequence = engine::tween::NewSequence(scene);
    sequence.SetUnscaled(true);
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
    // Returned even when no child played, so a caller gets a tween, not an empty result.
    return sequence;
}

// Example: A appended for 0.5 s, B joined for 0.3 s, C appended for 0.2 s. A and B start at 0, C
// at 0.5, and the result is 0.7.
float SequenceAnimation::Length() const {
    // As the engine places them: APPEND at the end so far, JOIN where the previous began.
    float end = 0.0f;
    float lastStart = 0.0f;
    for (const ScriptedAnimationPtr& child : Animations) {
        if (!child)
            continue;
        const float at = child->AddBehaviour == AnimationAddBehaviour::JOIN ? lastStart : end;
        lastStart = at;
        end = std::max(end, at + child->Length());
    }
    return end;
}

ScriptedAnimationPtr SequenceAnimation::Remapped(const engine::CloneMap& map) const {
    auto copy = std::make_shared<SequenceAnimation>(*this);
    // The copied vector still shares its children with the source; each slot is replaced, the
    // child itself is left alone.
    for (ScriptedAnimationPtr& child : copy->Animations)
        child = RemapAnimation(child, map);
    return copy;
}

}  // namespace Ombrel::Util::UIAnimations
