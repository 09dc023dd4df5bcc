// audio_source.cpp -- a component around a Voice, timed on the scene's clock.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/scene_audio.h"
#include "engine/audio/voice.h"
#include "engine/scene/time.h"

namespace engine {

// Plays a clip through a Voice made on the first Play that finds an audio system, while a separate
// record of start time and length answers IsPlaying. Settings are kept here and handed to the
// voice, so they survive its being dropped and rebuilt. Disabling stops the sound; destroying
// releases the voice.
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    _voice.reset();
}

Voice* AudioSource::EnsureVoice() {
    if (_voice)
        return _voice.get();
    AudioSystem* system = SceneAudio::Of(GetScene()).System();
    if (system == nullptr)
        return nullptr;
    _voice = std::make_unique<Voice>(*system, _output);
    _voice->SetVolume(_volume);
    return _voice.get();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (_voice)
        _voice->SetVolume(_volume);
}

void AudioSource::SetOutput(MixerGroup* group) {
    _output = group;
    if (!_voice)
        return;
    // A Voice with a null group would play at gain 1, not through "Sfx". Dropping the voice makes
    // the next Play build one that picks its system's default.
    if (group != nullptr) {
        _voice->SetOutput(group);
    } else {
        // The default group belongs to whichever system the next voice plays through.
        Stop();
        _voice.reset();
    }
}

void AudioSource::Play() {
    // Like a disabled source, one on an inactive object stays silent.
    if (!_clip || !GetObject().ActiveInHierarchy() || !IsEnabled())
        return;
    // Set before the voice is sought, so timing runs the same without an audio system.
    _playing = true;
    _startedAt = GetTime().UnscaledTimePrecise();
    // A 3 s clip at pitch 1.5 lasts 2 s. PlayablePitch is at least 0.1, so this never divides by
    // zero.
    _playLength = _loop ? -1.0f : _clip->Length() / AudioClip::PlayablePitch(_pitch);
    if (Voice* v = EnsureVoice()) {
        v->SetClip(_clip);
        v->SetPitch(_pitch);
        v->SetLoop(_loop);
        v->Play();
    }
}

void AudioSource::Stop() {
    _playing = false;
    if (_voice)
        _voice->Stop();
}

bool AudioSource::IsPlaying() const {
    if (!_playing)
        return false;
    // _playing stays true after a clip runs out; the clock decides here.
    return _playLength < 0.0f || GetTime().UnscaledTimePrecise() - _startedAt < _playLength;
}

float AudioSource::PlayingTime() const {
    return IsPlaying() ? static_cast<float>(GetTime().UnscaledTimePrecise() - _startedAt) : 0.0f;
}

}  // namespace engine
