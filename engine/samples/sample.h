// sample.h -- sample scenes registered by name: manual checks of the engine that
// open in a window or render headless (engine-demo, the golden-image test).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/render/image_cache.h"
#include "engine/scene/scene.h"

namespace engine {

struct SampleContext {
    ImageCache& images;  // rooted at the assets folder
    AudioSystem& audio;
};

struct SampleEntry {
    const char* name;
    std::function<void(Scene&, SampleContext&)> build;
};

// Every sample, in menu order.
const std::vector<SampleEntry>& Samples();
// Fills `scene` with the named sample; false when no sample has that name.
bool BuildSample(const std::string& name, Scene& scene, SampleContext& context);

// The assets folder: $BB_ASSETS_DIR, else the source tree's assets folder.
std::filesystem::path AssetsFolder();

}  // namespace engine
