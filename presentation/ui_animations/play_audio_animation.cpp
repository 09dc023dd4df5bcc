/*
 * Plays a sound when a tween that moves nothing visible completes, so the sound can be delayed and
 * sequenced like a move.
 */
#include "presentation/ui_animations/play_audio_animation.h"

#include <memory>

#include "engine/tween/tweens.h"
#include "presentation/audio/sfx_manager.h"

namespace Ombrel::Util::UIAnimations {

std::optional<engine::Tween> PlayAudioAnimation::GetTweener(engine::Scene& scene) const {
    // Shared by both lambdas because the tween runs on after this function returns; a plain local
    // would dangle.
    auto dummy = std::make_shared<float>(0.0f);
    const float duration = Duration > 0.0f ? Duration : kMinimumDuration;
    engine::Tween tween = engine::tween::To(
        scene, [dummy] { return *dummy; }, [dummy](float v) { *dummy = v; }, 1.0f, duration);
    engine::Scene* where = &scene;
    // Event and name are captured by value, so the callback does not depend on this node still
    // existing. The event wins over the name.
    tween.OnComplete([where, event = AudioEvent, name = AudioEventName] {
        SfxManager* sfx = SfxManager::Instance(*where);
        if (!sfx)
            return;
        if (event)
            sfx->Play(event.get());
        else if (!name.empty())
            sfx->Play(name);
    });
    return tween;
}

}  // namespace Ombrel::Util::UIAnimations
