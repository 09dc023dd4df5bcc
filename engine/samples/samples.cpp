// samples.cpp -- the table of sample scenes.
#include <cstdlib>

#include "engine/samples/gallery_sample.h"
#include "engine/samples/sample.h"

namespace engine {

const std::vector<SampleEntry>& Samples() {
    static const std::vector<SampleEntry> kSamples = {
        {"gallery", [](SampleContext& c) { return CreateGallerySample(c); }},
    };
    return kSamples;
}

std::unique_ptr<Sample> CreateSample(const std::string& name, SampleContext& context) {
    for (const SampleEntry& entry : Samples()) {
        if (name == entry.name)
            return entry.create(context);
    }
    return nullptr;
}

std::filesystem::path AssetsFolder() {
    if (const char* env = std::getenv("BB_ASSETS_DIR"); env != nullptr && *env != '\0')
        return env;
    return BB_ASSETS_DIR;
}

}  // namespace engine
