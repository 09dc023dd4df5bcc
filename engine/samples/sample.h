// sample.h -- sample scenes registered by name: manual checks of the engine that
// open in a window or render headless (the demo tool, the golden-image test).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"

namespace engine {

struct SampleContext {
    Renderer& renderer;
    Input& input;
    AudioSystem& audio;
    ImageCache& images;  // rooted at the assets folder
    Vector2 screenSize;  // pixels of the game area
};

class Sample {
public:
    virtual ~Sample() = default;
    // Advances by `deltaTime` seconds (the caller's clock: virtual when headless).
    virtual void Update(SampleContext& context, float deltaTime) = 0;
    virtual void Render(SampleContext& context) = 0;
    virtual Color ClearColor() const { return Color::Black(); }
};

struct SampleEntry {
    const char* name;
    std::function<std::unique_ptr<Sample>(SampleContext&)> create;
};

// Every sample, in menu order.
const std::vector<SampleEntry>& Samples();
// Null when no sample has that name.
std::unique_ptr<Sample> CreateSample(const std::string& name, SampleContext& context);

// The assets folder: $BB_ASSETS_DIR, else the source tree's assets folder.
std::filesystem::path AssetsFolder();

}  // namespace engine
