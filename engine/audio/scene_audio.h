// scene_audio.h -- the audio a scene's components play through: the sound device's
// system and a clip cache over the assets folder. The platform host sets both when it
// attaches; with none set, audio sources keep their state but stay silent.
//
//   AudioSystem* audio = SceneAudio::Of(scene).System();
//   AudioClipPtr hit = SceneAudio::Of(scene).Clip("sfx/hit.wav");
#pragma once

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/scene/scene.h"

namespace engine {

class AudioSystem;
class AudioClipCache;

class SceneAudio final : public SceneExtension {
public:
    explicit SceneAudio(Scene&) {}
    static SceneAudio& Of(Scene& scene) { return scene.GetExtension<SceneAudio>(); }

    void SetSystem(AudioSystem* system) { _system = system; }
    AudioSystem* System() const { return _system; }
    void SetClips(AudioClipCache* clips) { _clips = clips; }
    AudioClipCache* Clips() const { return _clips; }

    // The clip from the cache; null (logged) when there is no cache or it cannot be read.
    AudioClipPtr Clip(const std::filesystem::path& file) const;

private:
    AudioSystem* _system = nullptr;
    AudioClipCache* _clips = nullptr;
};

}  // namespace engine
