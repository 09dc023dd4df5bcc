// voice.cpp -- one mixer channel per voice.
#include "engine/audio/voice.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_state.h"
#include "engine/audio/audio_system.h"

namespace engine {

// Drives one SDL_mixer channel, or the single music stream when the clip is streamed. The shared
// state's `streaming` names the voice that owns the music, so other voices leave it alone. Calls
// lock the weak state and check `open` before touching SDL_mixer.
Voice::Voice(AudioSystem& system, MixerGroup* output)
    : _state(system._state), _output(output != nullptr ? output : &system.SfxGroup()) {
    auto state = _state.lock();
    _channel = state->AcquireChannel();
    state->voices.push_back(this);
}

Voice::~Voice() {
    auto state = _state.lock();
    if (!state)
        return;
    // ApplyVolumes walks this list of raw pointers, so a dead voice must not stay in it.
    std::erase(state->voices, this);
    if (state->streaming == this) {
        if (state->open)
            Mix_HaltMusic();
        state->streaming = nullptr;
    }
    state->ReleaseChannel(_channel);
}

void Voice::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::max(0.0f, std::min(volume, 1.0f)) : 0.0f;
    ApplyVolume();
}

void Voice::SetOutput(MixerGroup* group) {
    _output = group;
    ApplyVolume();
}

void Voice::ApplyVolume() {
    auto state = _state.lock();
    if (!state || !state->open || _channel < 0)
        return;
    float gain = _volume * (_output != nullptr ? _output->EffectiveGain() : 1.0f);
    // Gain is capped at full level: volume 0.5 in a group at 20 dB gives 5, capped to 1, so 128.
    // At -20 dB it gives 0.05 * 128 = 6.4, so 6.
    int level = static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(_channel, level);
    if (state->streaming == this)
        Mix_VolumeMusic(level);
}

void Voice::Play() {
    auto state = _state.lock();
    if (!state || !state->open || _channel < 0 || !_clip)
        return;
    if (_clip->IsStreamed()) {
        Mix_HaltChannel(_channel);
        // Claimed before ApplyVolume, which sets the music volume only for the owner. A previous
        // owner loses the stream here.
        state->streaming = this;
        ApplyVolume();
        _playing = nullptr;
        if (Mix_PlayMusic(_clip->Music(), _loop ? -1 : 0) < 0)
            state->streaming = nullptr;
        return;
    }
    if (state->streaming == this) {
        Mix_HaltMusic();
        state->streaming = nullptr;
    }
    Mix_Chunk* chunk = _clip->ChunkFor(_pitch);
    if (chunk == nullptr)
        return;
    ApplyVolume();
    if (Mix_PlayChannel(_channel, chunk, _loop ? -1 : 0) < 0) {
        _playing = nullptr;
        return;
    }
    _playing = chunk;
}

void Voice::Stop() {
    auto state = _state.lock();
    if (state && state->open && _channel >= 0)
        Mix_HaltChannel(_channel);
    if (state && state->streaming == this) {
        if (state->open)
            Mix_HaltMusic();
        state->streaming = nullptr;
    }
    _playing = nullptr;
}

bool Voice::IsPlaying() const {
    auto state = _state.lock();
    if (!state || !state->open || _channel < 0)
        return false;
    // Ownership outlasts the music's natural end, so the library is asked.
    if (state->streaming == this)
        return Mix_PlayingMusic() != 0;
    if (_playing == nullptr)
        return false;
    // The channel must be active and still hold the chunk this voice started.
    return Mix_Playing(_channel) != 0 && Mix_GetChunk(_channel) == _playing;
}

}  // namespace engine
