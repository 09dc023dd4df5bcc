/*
 * Plays one animation tree for its component, on Start or on request, and sets the looping on the
 * resulting tween.
 */
#include "presentation/ui_animations/ui_animation.h"

#include "engine/scene/scene_object.h"

namespace Ombrel::Util::UIAnimations {

std::optional<engine::Tween> UIAnimation::Play() {
    // Empty when no animation is set or it has nothing to animate, so callers must check before
    // using the tween.
    if (!Animation)
        return std::nullopt;
    std::optional<engine::Tween> tween = Animation->Play(GetObject().GetScene());
    if (!tween)
        return std::nullopt;
    // Loops go on the outermost tween, so a sequence repeats as a whole; NONE leaves it to run
    // once.
    switch (Loop) {
        case UILoopType::NONE:
            break;
        case UILoopType::Restart:
            tween->SetLoops(engine::kInfiniteLoops, engine::LoopType::Restart);
            break;
        case UILoopType::Yoyo:
            tween->SetLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo);
            break;
        case UILoopType::Imcremental:
            tween->SetLoops(engine::kInfiniteLoops, engine::LoopType::Incremental);
            break;
    }
    return tween;
}

void UIAnimation::Start() {
    if (PlayOnStart)
        Play();
}

}  // namespace Ombrel::Util::UIAnimations
