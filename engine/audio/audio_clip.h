// audio_clip.h -- a sound decoded into the mixer's sample format (WAV or OGG), with
// resampled copies for pitches other than 1 made on first use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioSystem;

class AudioClip {
public:
    // Decodes a WAV or OGG file. Null (logged) when unreadable. With a silent audio
    // system the clip exists but holds no samples.
    static std::shared_ptr<AudioClip> Load(AudioSystem& system, const std::filesystem::path& file);
    // Decodes WAV or OGG bytes held in memory.
    static std::shared_ptr<AudioClip> FromMemory(AudioSystem& system, const void* data,
                                                 std::size_t size, std::string name);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Seconds at pitch 1.
    float Length() const { return _length; }
    // The samples to play at `pitch` (clamped to 0.1..4); null for a silent clip.
    Mix_Chunk* ChunkFor(float pitch);
    // The pitch a clip really plays at: clamped to 0.1..4, 1 for a non-finite value.
    static float PlayablePitch(float pitch);

private:
    AudioClip(std::string name, Mix_Chunk* chunk, int frequency, int channels);
    struct Resampled {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    std::string _name;
    Mix_Chunk* _chunk;
    int _frequency;
    int _channels;
    float _length = 0.0f;
    std::map<int, Resampled> _pitched;  // by pitch in thousandths
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
