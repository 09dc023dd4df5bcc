// audio_clip_cache.cpp -- one decode per file.
#include "engine/audio/audio_clip_cache.h"

namespace engine {

// Returns one shared clip per normalized path, so "sfx/../hit.wav" and "hit.wav" share an entry.
// Files of 524288 bytes or more are streamed, smaller ones decoded whole; if the size cannot be
// read, Load is tried.
AudioClipPtr AudioClipCache::Get(const std::filesystem::path& file) {
    std::filesystem::path full = file.is_absolute() || _root.empty() ? file : _root / file;
    std::string key = full.lexically_normal().string();
    auto it = _clips.find(key);
    if (it != _clips.end())
        return it->second;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(full, error);
    AudioClipPtr clip = !error && bytes >= kStreamFromBytes ? AudioClip::Stream(_system, full)
                                                            : AudioClip::Load(_system, full);
    _clips.emplace(key, clip);
    return clip;
}

}  // namespace engine
