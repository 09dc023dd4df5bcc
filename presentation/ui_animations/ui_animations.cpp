/*
 * Runs a view's entries through intro, endless idle and outro, and reports how long to wait.
 * PlayIntro and PlayOutro walk the list through PlayAll, which gives each entry the delays summed
 * so far and turns the longest answer into one wait. An intro starts its entry's idle on
 * completion, and an outro kills both before it plays. The running tweens are kept in _intro and
 * the shared _idle slot for that purpose. OutroSeconds predicts the outro's end without playing
 * it.
 */
#include "presentation/ui_animations/ui_animations.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace Ombrel::Util::UIAnimations {

// An entry without an intro goes straight to its idle and adds nothing to the wait.
float UIAnim::PlayIntro(float delay, engine::Scene& scene) {
    if (!intro || !IntroAnim) {
        StartIdle(scene);
        return 0.0f;
    }
    std::optional<engine::Tween> tween = IntroAnim->Play(scene);
    if (!tween)
        return 0.0f;
    // An entry without its own delay starts with the view, whatever came before it.
    if (IntroDelay > 0.0f)
        tween->SetDelay(IntroDelay + delay);
    _intro = *tween;
    engine::Scene* where = &scene;
    // The callback holds the slot and copies of the settings, not this entry, which may have moved
    // within its vector or gone by the time the intro ends. PlayOutro still reaches the idle
    // through the same slot.
    std::shared_ptr<engine::Tween> idleSlot = _idle;
    bool idleOn = idle;
    ScriptedAnimationPtr idleAnim = IdleAnim;
    engine::LoopType loop = IdleLoop;
    tween->OnComplete([where, idleSlot, idleOn, idleAnim, loop] {
        if (!idleOn || !idleAnim)
            return;
        if (std::optional<engine::Tween> idling = idleAnim->Play(*where)) {
            idling->SetLoops(engine::kInfiniteLoops, loop);
            *idleSlot = *idling;
        }
    });
    return std::max(0.0f, tween->Duration(true));
}

void UIAnim::StartIdle(engine::Scene& scene) {
    if (!idle || !IdleAnim)
        return;
    std::optional<engine::Tween> idling = IdleAnim->Play(scene);
    if (!idling)
        return;
    idling->SetLoops(engine::kInfiniteLoops, IdleLoop);
    *_idle = *idling;
}

float UIAnim::PlayOutro(float delay, engine::Scene& scene) {
    if (!outro || !OutroAnim)
        return 0.0f;
    // Killed without completing: the intro's end would start the idle again.
    _intro.Kill(false);
    _intro = engine::Tween();
    // The idle loops forever, so left alive it would go on driving its target during the outro.
    _idle->Kill(false);
    *_idle = engine::Tween();
    std::optional<engine::Tween> tween = OutroAnim->Play(scene);
    if (!tween)
        return 0.0f;
    if (OutroDelay > 0.0f)
        tween->SetDelay(OutroDelay + delay);
    return std::max(0.0f, tween->Duration(true));
}

// Mirrors the delay rule in PlayOutro: without an OutroDelay the accumulated delay is ignored too.
float UIAnim::OutroEnd(float delay) const {
    if (!outro || !OutroAnim)
        return 0.0f;
    const float length = OutroAnim->Length();
    if (OutroDelay <= 0.0f)
        return length;
    // The entry's delay stands in for the top animation's own.
    const auto* leaf = dynamic_cast<const TweenerScriptedAnimation*>(OutroAnim.get());
    // A leaf with Delay 0.1 and Duration 0.4 has length 0.5; with OutroDelay 0.2 and 0.3
    // accumulated it ends at 0.2 + 0.3 + 0.5 - 0.1 = 0.9 s. A sequence has no Delay of its own, so
    // nothing is taken off.
    return OutroDelay + delay + length - (leaf ? leaf->Delay : 0.0f);
}

UIAnim UIAnim::Remapped(const engine::CloneMap& map) const {
    UIAnim copy = *this;
    copy.IntroAnim = RemapAnimation(IntroAnim, map);
    copy.IdleAnim = RemapAnimation(IdleAnim, map);
    copy.OutroAnim = RemapAnimation(OutroAnim, map);
    // A fresh slot, because the copied pointer would let the clone's outro kill the original's
    // idle.
    copy._idle = std::make_shared<engine::Tween>();
    copy._intro = engine::Tween();
    return copy;
}

namespace {

template <typename PlayOne, typename DelayOf>
std::optional<engine::Wait> PlayAll(std::vector<UIAnim>& entries, PlayOne play, DelayOf delayOf) {
    float accumulated = 0.0f;
    float longest = 0.0f;
    for (UIAnim& entry : entries) {
        longest = std::max(longest, play(entry, accumulated));
        // Added after the entry plays, and even if it played nothing. Delays of 0.1, 0.2 and 0
        // hand over 0, 0.1 and 0.3; the first two start at 0.1 and 0.3, the third ignores its
        // share.
        accumulated += delayOf(entry);
    }
    if (longest <= 0.0f)
        return std::nullopt;
    // Real time matches the unscaled tweens; a scaled wait would drift from them whenever the time
    // scale is not 1.
    return engine::WaitForSecondsRealtime(longest);
}

}  // namespace

std::optional<engine::Wait> UIAnimations::PlayIntro() {
    engine::Scene& scene = GetObject().GetScene();
    return PlayAll(
        Animations, [&](UIAnim& e, float delay) { return e.PlayIntro(delay, scene); },
        [](const UIAnim& e) { return e.IntroDelay; });
}

std::optional<engine::Wait> UIAnimations::PlayOutro() {
    engine::Scene& scene = GetObject().GetScene();
    return PlayAll(
        Animations, [&](UIAnim& e, float delay) { return e.PlayOutro(delay, scene); },
        [](const UIAnim& e) { return e.OutroDelay; });
}

// Sums the delays in list order just as PlayAll does; a change to one must be made in the other.
float UIAnimations::OutroSeconds() const {
    float accumulated = 0.0f;
    float last = 0.0f;
    for (const UIAnim& entry : Animations) {
        last = std::max(last, entry.OutroEnd(accumulated));
        accumulated += entry.OutroDelay;
    }
    return last;
}

void UIAnimations::OnCloned(const engine::CloneMap& map) {
    ViewAnimations::OnCloned(map);
    // Without this the clone's entries would animate the original view's elements.
    for (UIAnim& entry : Animations)
        entry = entry.Remapped(map);
}

void UIAnimations::Start() {
    if (PlayOnStart)
        PlayIntro();
}

}  // namespace Ombrel::Util::UIAnimations
