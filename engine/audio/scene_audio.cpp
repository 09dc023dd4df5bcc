// scene_audio.cpp -- clip lookup through the attached cache.
#include "engine/audio/scene_audio.h"

#include "engine/audio/audio_clip_cache.h"
#include "engine/core/log.h"

namespace engine {

AudioClipPtr SceneAudio::Clip(const std::filesystem::path& file) const {
    if (_clips == nullptr) {
        Log::Warning("SceneAudio: no clip cache for " + file.string());
        return nullptr;
    }
    return _clips->Get(file);
}

}  // namespace engine
