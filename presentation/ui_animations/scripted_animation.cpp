#include "presentation/ui_animations/scripted_animation.h"

namespace Ombrel::Util::UIAnimations {

std::optional<engine::Tween> TweenerScriptedAnimation::Play(engine::Scene& scene) const {
    std::optional<engine::Tween> tween = GetTweener(scene);
    if (!tween)
        return std::nullopt;
    // Views animate in real time: a paused match's popups still come in and go.
    tween->SetUnscaled(true);
    if (Delay > 0.0f)
        tween->SetDelay(Delay);
    tween->SetEase(Ease);
    if (From)
        tween->From();
    return tween;
}

}  // namespace Ombrel::Util::UIAnimations
