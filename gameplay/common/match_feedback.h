// match_feedback.h -- where the match's sounds and camera shakes go. Pieces, bullets and the
// shooter only name designer assets; the presentation layer plugs its audio manager and camera
// shake in here once per scene. With nothing plugged in (headless tests) they are dropped.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/scene.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"
#include "model/gameplay/shake_preset.h"

namespace Ombrel::Gameplay {

class MatchFeedback final : public engine::SceneExtension {
public:
    explicit MatchFeedback(engine::Scene&) {}
    static MatchFeedback& Of(engine::Scene& scene) { return scene.GetExtension<MatchFeedback>(); }

    std::function<void(const Model::Gameplay::AudioEvent&)> playSfx;
    std::function<void(const Model::Gameplay::ShakePreset&)> playShake;
    // Sound events by name, for effects whose templates name their sound.
    std::function<void(const std::string&)> playSfxNamed;

    void PlaySfx(const Model::Gameplay::Asset<Model::Gameplay::AudioEvent>& sfx) const {
        if (sfx && playSfx)
            playSfx(*sfx);
    }
    void PlaySfx(const std::string& event) const {
        if (!event.empty() && playSfxNamed)
            playSfxNamed(event);
    }
    void PlayShake(const Model::Gameplay::Asset<Model::Gameplay::ShakePreset>& shake) const {
        if (shake && playShake)
            playShake(*shake);
    }
};

}  // namespace Ombrel::Gameplay
