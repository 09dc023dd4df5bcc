// leaf_animations.h -- the leaves of the animation tree, each on one property of one
// UI element: fades, scales, punches, moves and turns.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "presentation/ui_animations/scripted_animation.h"

namespace Ombrel::Util::UIAnimations {

// Group alpha to StartValue.
class CanvasGroupFade final : public TweenerScriptedAnimation {
public:
    engine::Handle<engine::ui::CanvasGroup> Target;
    float StartValue = 0.0f;

    ScriptedAnimationPtr Remapped(const engine::CloneMap& map) const override;

protected:
    std::optional<engine::Tween> GetTweener(engine::Scene& scene) const override;
};

// Image alpha to StartValue.
class FadeAnimation final : public TweenerScriptedAnimation {
public:
    engine::Handle<engine::ui::Image> Target;
    float StartValue = 0.0f;

    ScriptedAnimationPtr Remapped(const engine::CloneMap& map) const override;

protected:
    std::optional<engine::Tween> GetTweener(engine::Scene& scene) const override;
};

// Uniform scale to StartValue.
class ScaleAnimation final : public TweenerScriptedAnimation {
public:
    engine::Handle<engine::ui::RectTransform> Target;
    float StartValue = 1.0f;

    ScriptedAnimationPtr Remapped(const engine::CloneMap& map) const override;

protected:
    std::optional<engine::Tween> GetTweener(engine::Scene& scene) const override;
};

// A scale punch of StartValue on every axis that springs back.
class PunchAnimation final : public TweenerScriptedAnimation {
public:
    static constexpr int kVibrato = 10;
    static constexpr float kElasticity = 1.0f;

    engine::Handle<engine::ui::RectTransform> Target;
    float StartValue = 0.1f;

    ScriptedAnimationPtr Remapped(const engine::CloneMap& map) const override;

protected:
    std::optional<engine::Tween> GetTweener(engine::Scene& scene) const override;
};

// Anchored position to StartPos.
class TranslationAnimation final : public TweenerScriptedAnimation {
public:
    engine::Handle<engine::ui::RectTransform> Target;
    engine::Vector2 StartPos;

    ScriptedAnimationPtr Remapped(const engine::CloneMap& map) const override;

protected:
    std::optional<engine::Tween> GetTweener(engine::Scene& scene) const override;
};

// Rotation to RotateTo (degrees).
class RotateAnimation final : public TweenerScriptedAnimation {
public:
    engine::Handle<engine::ui::RectTransform> Target;
    engine::Vector3 RotateTo;
    engine::tween::RotateMode Mode = engine::tween::RotateMode::Fast;

    ScriptedAnimationPtr Remapped(const engine::CloneMap& map) const override;

protected:
    std::optional<engine::Tween> GetTweener(engine::Scene& scene) const override;
};

}  // namespace Ombrel::Util::UIAnimations
