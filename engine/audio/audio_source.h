// audio_source.h -- a voice on a scene object: clip, volume, pitch, loop, output group,
// play, stop, is playing. It plays through the scene's audio system (SceneAudio) and
// keeps its settings, silent, when there is none. Whether it is playing follows the
// scene's unscaled clock (clip length / pitch after Play, for ever when looping), so
// headless runs on the virtual clock see sounds end on the same frame every time.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

namespace engine {

class Voice;

class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    const AudioClipPtr& Clip() const { return _clip; }
    // 0..1; applied at once, also while playing.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    // Playback speed and pitch together, 1 = as recorded; takes effect at the next Play.
    void SetPitch(float pitch) { _pitch = pitch; }
    float Pitch() const { return _pitch; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Loop() const { return _loop; }
    // The mixer group it plays into; null: the audio system's "Sfx" group (setting null
    // stops the source).
    void SetOutput(MixerGroup* group);
    MixerGroup* Output() const { return _output; }
    // Plays the clip once when the object first becomes active.
    bool playOnAwake = false;

    // Starts the clip from its beginning (cutting what was playing); nothing without a
    // clip or while the source is disabled or its object inactive.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds of unscaled time since Play while playing, else 0.
    float PlayingTime() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Voice* EnsureVoice();

    std::unique_ptr<Voice> _voice;
    AudioClipPtr _clip;
    MixerGroup* _output = nullptr;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playing = false;
    double _startedAt = 0.0;
    float _playLength = 0.0f;  // seconds; negative: for ever
};

}  // namespace engine
