// audio_clip.cpp -- decoding and pitch resampling.
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_state.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Holds a sound either as a fully decoded chunk (Load, FromMemory) or as streamed music (Stream),
// and owns what SDL_mixer allocated for it. With the audio system closed the three factories still
// answer a clip, one with no sound data and length 0, so nullptr means that opening or decoding
// failed. For playback at another pitch, ChunkFor resamples the decoded chunk and keeps a few such
// copies, which live as long as the clip unless newer ones push them out.
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 4.0f;
// Pitches are resampled in hundredths (a sixth of a semitone: not heard), so the random pitches
// of a sound share few copies; each copy is the whole sound again.
constexpr int kPitchSteps = 100;
// Not counting the original chunk. Low pitches make long copies: at 0.1 a copy has ten times the
// frames.
constexpr std::size_t kMaxPitchedCopies = 6;

}  // namespace

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, int frequency, int channels)
    : _name(std::move(name)), _chunk(chunk), _frequency(frequency), _channels(channels) {
    if (_chunk != nullptr && _frequency > 0 && _channels > 0) {
        // Bytes over bytes per second of 16-bit samples: 88200 bytes at 44100 Hz in stereo are
        // 88200 / 176400 = 0.5 s.
        _length =
            static_cast<float>(_chunk->alen) /
            static_cast<float>(_frequency * _channels * static_cast<int>(sizeof(std::int16_t)));
    }
}

AudioClip::~AudioClip() {
    // The chunks go first, while the sample vectors they point into are still alive; the map frees
    // those after this body.
    for (auto& [key, copy] : _pitched)
        Mix_FreeChunk(copy.chunk);
    if (_chunk != nullptr)
        Mix_FreeChunk(_chunk);
    if (_music != nullptr)
        Mix_FreeMusic(_music);
}

std::shared_ptr<AudioClip> AudioClip::Stream(AudioSystem& system,
                                             const std::filesystem::path& file) {
    std::string name = file.stem().string();
    if (!system.IsOpen())
        return std::shared_ptr<AudioClip>(new AudioClip(name, nullptr, 0, 0));
    Mix_Music* music = Mix_LoadMUS(file.string().c_str());
    if (music == nullptr) {
        Log::Error("AudioClip: could not open '" + file.string() + "': " + Mix_GetError() +
                   " (WAV and OGG files are supported)");
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(name, nullptr, 0, 0));
    clip->_music = music;
    const double seconds = Mix_MusicDuration(music);
    // SDL_mixer answers a negative duration when it can't tell; the length is then 0.
    clip->_length = seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(AudioSystem& system, const std::filesystem::path& file) {
    std::string name = file.stem().string();
    if (!system.IsOpen()) {
        return std::shared_ptr<AudioClip>(new AudioClip(name, nullptr, 0, 0));
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        Log::Error("AudioClip: could not load '" + file.string() + "': " + Mix_GetError() +
                   " (WAV and OGG files are supported)");
        return nullptr;
    }
    // SDL_mixer converts to the output format while loading, so rate and channel count come from
    // the system and not from the file.
    return std::shared_ptr<AudioClip>(
        new AudioClip(name, chunk, system.Frequency(), system.OutputChannels()));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(AudioSystem& system, const void* data,
                                                 std::size_t size, std::string name) {
    if (!system.IsOpen()) {
        return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), nullptr, 0, 0));
    }
    // The 1 makes SDL_mixer close the SDL_RWops, also on failure. The samples are decoded into the
    // chunk's own buffer, so `data` is needed only during this call.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (chunk == nullptr) {
        Log::Error("AudioClip: could not decode '" + name + "': " + Mix_GetError());
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), chunk, system.Frequency(), system.OutputChannels()));
}

float AudioClip::PlayablePitch(float pitch) {
    // NaN would slip through the min and max below and break the rounding to a key in ChunkFor.
    if (!std::isfinite(pitch))
        return 1.0f;
    return std::max(kMinPitch, std::min(pitch, kMaxPitch));
}

// The chunk to play for `pitch`, still owned by the clip, so callers must not free it. Returns
// nullptr for streamed or silent clips.
Mix_Chunk* AudioClip::ChunkFor(float pitch) {
    if (_chunk == nullptr)
        return nullptr;
    pitch = PlayablePitch(pitch);
    // 1.234 becomes key 123, and 1.004 becomes 100, which plays the original. The clamp keeps keys
    // between 10 and 400, so `step` below is never 0.
    int key = static_cast<int>(std::lround(pitch * kPitchSteps));
    std::size_t frames =
        _chunk->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(std::max(_channels, 1)));
    if (key == kPitchSteps || frames == 0)
        return _chunk;  // an empty clip sounds the same at every pitch
    // A counter instead of a clock: the copy with the smallest lastUse is the one unused for
    // longest.
    ++_uses;
    auto it = _pitched.find(key);
    if (it != _pitched.end()) {
        it->second.lastUse = _uses;
        return it->second.chunk;
    }
    if (_pitched.size() >= kMaxPitchedCopies) {
        // Designers draw pitches at random; keep a bounded set of copies, the least used going.
        auto oldest = std::min_element(
            _pitched.begin(), _pitched.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        Mix_FreeChunk(oldest->second.chunk);
        _pitched.erase(oldest);
    }
    // SDL_mixer has no per-channel pitch: play a resampled copy (linear interpolation).
    const auto* src = reinterpret_cast<const std::int16_t*>(_chunk->abuf);
    float step = static_cast<float>(key) / kPitchSteps;
    // A higher pitch gives fewer frames: 44100 at step 1.5 become 29400. At least one is kept so
    // the copy is never empty.
    std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(frames / step));
    Resampled copy;
    copy.samples.resize(outFrames * static_cast<std::size_t>(_channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        double pos = static_cast<double>(f) * step;
        // Output frame 1 at step 1.5 reads position 1.5, halfway between source frames 1 and 2.
        // Both indexes stop at the last frame; there a equals b, so t no longer matters.
        std::size_t i0 = std::min(static_cast<std::size_t>(pos), frames - 1);
        std::size_t i1 = std::min(i0 + 1, frames - 1);
        double t = pos - static_cast<double>(i0);
        for (int c = 0; c < _channels; ++c) {
            double a = src[i0 * _channels + c];
            double b = src[i1 * _channels + c];
            copy.samples[f * _channels + c] = static_cast<std::int16_t>(a + (b - a) * t);
        }
    }
    // Mix_QuickLoad_RAW doesn't copy the samples; the chunk points into copy.samples, which must
    // stay unchanged for as long as the chunk exists.
    copy.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.samples.data()),
                                   static_cast<Uint32>(copy.samples.size() * sizeof(std::int16_t)));
    if (copy.chunk == nullptr)
        return _chunk;
    Mix_Chunk* result = copy.chunk;
    copy.lastUse = _uses;
    // Moving the vector hands over its buffer without relocating it, so the chunk's pointer stays
    // valid inside the map.
    _pitched.emplace(key, std::move(copy));
    return result;
}

}  // namespace engine
