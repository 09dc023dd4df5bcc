// sequence_animation.h -- children chained (APPEND) or overlapped (JOIN) in one sequence.
#pragma once

#include <vector>

#include "presentation/ui_animations/scripted_animation.h"

namespace Ombrel::Util::UIAnimations {

class SequenceAnimation final : public ScriptedAnimation {
public:
    std::vector<ScriptedAnimationPtr> Animations;

    // A child that plays nothing is skipped; the next one joins the one before it.
    std::optional<engine::Tween> Play(engine::Scene& scene) const override;
    ScriptedAnimationPtr Remapped(const engine::CloneMap& map) const override;
    // Laid out as Play lays the children out.
    float Length() const override;
};

}  // namespace Ombrel::Util::UIAnimations
