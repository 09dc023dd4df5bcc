// samples.cpp -- the table of sample scenes.
#include <cstdlib>

#include "engine/samples/gallery_sample.h"
#include "engine/samples/sample.h"

namespace engine {

// Keeps a fixed table of scene builders and picks one by exact name; the table is built on first
// use and shared by later calls.
const std::vector<SampleEntry>& Samples() {
    static const std::vector<SampleEntry> kSamples = {
        {"gallery", &BuildGallerySample},
    };
    return kSamples;
}

bool BuildSample(const std::string& name, Scene& scene, SampleContext& context) {
    for (const SampleEntry& entry : Samples()) {
        if (name == entry.name) {
            entry.build(scene, context);
            return true;
        }
    }
    return false;
}

std::filesystem::path AssetsFolder() {
    // A variable set to an empty string counts as unset, so the compiled-in path is used.
    if (const char* env = std::getenv("BB_ASSETS_DIR"); env != nullptr && *env != '\0')
        return env;
    return BB_ASSETS_DIR;
}

}  // namespace engine
