// audio_components.cpp -- sound helpers on templates, all playing through the manager.
#include "presentation/audio/audio_components.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "presentation/audio/sfx_manager.h"

namespace Ombrel::Util {

namespace {

void PlayThroughManager(engine::Scene& scene, const Model::Gameplay::AudioEvent* audioEvent) {
    if (audioEvent == nullptr)
        return;
    if (SfxManager* sfx = SfxManager::Instance(scene))
        sfx->Play(audioEvent);
}

}  // namespace

void KillOnFinish::Update() {
    engine::AudioSource* source = Source.Get();
    if (source == nullptr || !source->IsPlaying())
        engine::Destroy(&GetObject());
}

void ButtonSFX::Awake() {
    auto* button = GetComponent<engine::ui::Button>();
    if (button == nullptr)
        return;
    // The connection ends with this component, so a removed ButtonSFX stops clicking.
    _click = button->onClick.Connect([this] { PlayThroughManager(GetScene(), ClickSFX.get()); });
}

void PlaySound::Play() {
    PlayThroughManager(GetScene(), Audio.get());
}

void PlaySound::Start() {
    if (PlayOnStart)
        Play();
}

void AnimationSound::PlaySound(const Model::Gameplay::AudioEvent* audioEvent) {
    PlayThroughManager(GetScene(), audioEvent);
}

}  // namespace Ombrel::Util
