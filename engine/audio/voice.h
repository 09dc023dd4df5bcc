// voice.h -- plays one clip at a time with its own volume, pitch and loop, into a
// mixer group. Each voice keeps a mixer channel for its whole life; a new Play cuts
// what the voice was playing. A voice must not outlive its AudioSystem's use, but
// is safe (silent) if the system closes first.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace engine {

struct AudioState;

class Voice {
public:
    explicit Voice(AudioSystem& system, MixerGroup* output = nullptr);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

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
    void SetOutput(MixerGroup* group);
    MixerGroup* Output() const { return _output; }

    void Play();
    void Stop();
    bool IsPlaying() const;

    // Re-applies the channel volume (the mixer's groups changed).
    void ApplyVolume();

private:
    std::weak_ptr<AudioState> _state;
    int _channel = -1;
    AudioClipPtr _clip;
    Mix_Chunk* _playing = nullptr;
    MixerGroup* _output = nullptr;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
};

}  // namespace engine
