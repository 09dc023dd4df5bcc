// audio_clip_cache.h -- decodes each sound file once and keeps it (long ones are streamed);
// relative paths are resolved against the assets folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipCache {
public:
    // Files this large (about 12 s of the shipped mono sound: the music) are streamed while
    // they play instead of decoded whole.
    static constexpr std::uintmax_t kStreamFromBytes = 512 * 1024;

    AudioClipCache(AudioSystem& system, std::filesystem::path root = {})
        : _system(system), _root(std::move(root)) {}

    // The clip, decoding it on first use; null (logged once) when it cannot be read.
    AudioClipPtr Get(const std::filesystem::path& file);
    std::size_t Count() const { return _clips.size(); }
    const std::filesystem::path& Root() const { return _root; }
    void Clear() { _clips.clear(); }

private:
    AudioSystem& _system;
    std::filesystem::path _root;
    std::map<std::string, AudioClipPtr> _clips;  // failures kept as null: logged once
};

}  // namespace engine
