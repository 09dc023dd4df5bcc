// audio_components.h -- small components that let templates and animations play sound
// events without code of their own.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/ui_event.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"

namespace Ombrel::Util {

// Destroys its own object once its voice has stopped (a one-shot sound on a throwaway object).
class KillOnFinish final : public engine::Component {
public:
    engine::Handle<engine::AudioSource> Source;
    void Update() override;
};

// Plays `ClickSFX` whenever the button on the same object is clicked.
class ButtonSFX final : public engine::Component {
public:
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> ClickSFX;

    ButtonSFX() = default;
    // A copy (view templates cloned for each load) listens to its own button when it wakes.
    ButtonSFX(const ButtonSFX& other) : engine::Component(other), ClickSFX(other.ClickSFX) {}
    ButtonSFX& operator=(const ButtonSFX&) = delete;

    void Awake() override;

private:
    engine::ui::UiEvent<>::Connection _click;
};

class PlaySound final : public engine::Component {
public:
    bool PlayOnStart = false;
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> Audio;
    void Play();
    void Start() override;
};

// Target of animation events and scripted UI sequences.
class AnimationSound final : public engine::Component {
public:
    void PlaySound(const Model::Gameplay::AudioEvent* audioEvent);
};

}  // namespace Ombrel::Util
