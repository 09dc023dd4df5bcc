// play_audio_animation.h -- a leaf that plays a sound when it ends, so a sequence can
// time a sound between its moves.
#pragma once

#include <string>

#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"
#include "presentation/ui_animations/scripted_animation.h"

namespace Ombrel::Util::UIAnimations {

class PlayAudioAnimation final : public TweenerScriptedAnimation {
public:
    // A zero duration still waits this long, so the sound lands after the frame it starts.
    static constexpr float kMinimumDuration = 0.01f;

    // The event itself, or the name of one in the audio manager's pools.
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> AudioEvent;
    std::string AudioEventName;

    ScriptedAnimationPtr Remapped(const engine::CloneMap&) const override {
        return std::make_shared<PlayAudioAnimation>(*this);
    }
    float Length() const override {
        return Delay + (Duration > 0.0f ? Duration : kMinimumDuration);
    }

protected:
    std::optional<engine::Tween> GetTweener(engine::Scene& scene) const override;
};

}  // namespace Ombrel::Util::UIAnimations
