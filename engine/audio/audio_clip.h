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
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioSystem;

class AudioClip {
public:
    // Decodes a WAV or OGG file. Null (logged) when unreadable. With a silent audio
    // system the clip exists but holds no samples.
    static std::shared_ptr<AudioClip> Load(AudioSystem& system, const std::filesystem::path& file);
    // Opens a WAV or OGG file to be decoded while it plays (music): only a little of it is in
    // memory at a time. One streamed clip plays at once; pitch does not apply to it.
    static std::shared_ptr<AudioClip> Stream(AudioSystem& system,
                                             const std::filesystem::path& file);
    // Decodes WAV or OGG bytes held in memory.
    static std::shared_ptr<AudioClip> FromMemory(AudioSystem& system, const void* data,
                                                 std::size_t size, std::string name);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Seconds at pitch 1.
    float Length() const { return _length; }
    bool IsStreamed() const { return _music != nullptr; }
    Mix_Music* Music() const { return _music; }
    // The samples to play at `pitch` (clamped to 0.1..4); null for a silent or streamed clip.
    Mix_Chunk* ChunkFor(float pitch);
    // The pitch a clip really plays at: clamped to 0.1..4, 1 for a non-finite value.
    static float PlayablePitch(float pitch);

private:
    AudioClip(std::string name, Mix_Chunk* chunk, int frequency, int channels);
    struct Resampled {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastUse = 0;
    };
    std::string _name;
    Mix_Chunk* _chunk;
    int _frequency;
    int _channels;
    float _length = 0.0f;
    Mix_Music* _music = nullptr;
    std::map<int, Resampled> _pitched;  // by pitch in hundredths
    std::uint64_t _uses = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
