/*
 * Turns the settings of each leaf into one engine tween on its target. GetTweener is called from
 * TweenerScriptedAnimation::Play, which then adds real time, delay, ease and the From direction,
 * so a leaf here picks only the property, the end value and the duration. A missing target gives
 * an empty result, which callers take as nothing to play. Remapped copies the leaf and points the
 * copy at the clone's element.
 */
#include "presentation/ui_animations/leaf_animations.h"

#include "engine/scene/scene_object.h"
#include "engine/ui_tween/ui_tweens.h"
#include "framework/util/debug_log.h"

namespace Ombrel::Util::UIAnimations {

// StartValue is where the fade ends, unless From is set: then 0 on a group at alpha 1 fades it in
// from 0 to 1.
std::optional<engine::Tween> CanvasGroupFade::GetTweener(engine::Scene&) const {
    engine::ui::CanvasGroup* group = Target.Get();
    if (!group)
        return std::nullopt;
    return engine::tween::Fade(*group, StartValue, Duration);
}

std::optional<engine::Tween> FadeAnimation::GetTweener(engine::Scene&) const {
    engine::ui::Image* image = Target.Get();
    if (!image)
        return std::nullopt;
    return engine::tween::Fade(*image, StartValue, Duration);
}

std::optional<engine::Tween> ScaleAnimation::GetTweener(engine::Scene&) const {
    engine::ui::RectTransform* rect = Target.Get();
    if (!rect)
        return std::nullopt;
    return engine::tween::Scale(rect->GetTransform(), StartValue, Duration);
}

// StartValue is a strength added to the current scale, not a scale to reach: 0.1 on an element at
// 1 swells it towards 1.1 before it settles back at 1.
std::optional<engine::Tween> PunchAnimation::GetTweener(engine::Scene&) const {
    engine::ui::RectTransform* rect = Target.Get();
    if (!rect)
        return std::nullopt;
    return engine::tween::PunchScale(rect->GetTransform(), {StartValue, StartValue, StartValue},
                                     Duration, kVibrato, kElasticity);
}

std::optional<engine::Tween> TranslationAnimation::GetTweener(engine::Scene&) const {
    engine::ui::RectTransform* rect = Target.Get();
    if (!rect)
        return std::nullopt;
    return engine::tween::AnchorPos(*rect, StartPos, Duration);
}

std::optional<engine::Tween> RotateAnimation::GetTweener(engine::Scene&) const {
    engine::ui::RectTransform* rect = Target.Get();
    if (!rect)
        return std::nullopt;
    // Logged after the null check because the name is read through the target.
    DebugLog::Write("RotateAnimation.GetTweener: " + rect->GetObject().Name());
    return engine::tween::LocalRotate(rect->GetTransform(), RotateTo, Duration, Mode);
}

// Copying the whole node keeps Delay, Ease, From and AddBehaviour, so the clone's timing matches;
// only the target differs. The original is shared and const, hence a new node instead of an edit.
ScriptedAnimationPtr CanvasGroupFade::Remapped(const engine::CloneMap& map) const {
    auto copy = std::make_shared<CanvasGroupFade>(*this);
    copy->Target = map.Remap(Target);
    return copy;
}

ScriptedAnimationPtr FadeAnimation::Remapped(const engine::CloneMap& map) const {
    auto copy = std::make_shared<FadeAnimation>(*this);
    copy->Target = map.Remap(Target);
    return copy;
}

ScriptedAnimationPtr ScaleAnimation::Remapped(const engine::CloneMap& map) const {
    auto copy = std::make_shared<ScaleAnimation>(*this);
    copy->Target = map.Remap(Target);
    return copy;
}

ScriptedAnimationPtr PunchAnimation::Remapped(const engine::CloneMap& map) const {
    auto copy = std::make_shared<PunchAnimation>(*this);
    copy->Target = map.Remap(Target);
    return copy;
}

ScriptedAnimationPtr TranslationAnimation::Remapped(const engine::CloneMap& map) const {
    auto copy = std::make_shared<TranslationAnimation>(*this);
    copy->Target = map.Remap(Target);
    return copy;
}

ScriptedAnimationPtr RotateAnimation::Remapped(const engine::CloneMap& map) const {
    auto copy = std::make_shared<RotateAnimation>(*this);
    copy->Target = map.Remap(Target);
    return copy;
}

}  // namespace Ombrel::Util::UIAnimations
