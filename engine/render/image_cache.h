// image_cache.h -- loads each image file once per rasterised size and keeps it.
// SVG art is rasterised at the size a view needs, so one file may sit here at
// several sizes; PNGs are kept at their own size.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/sprite.h"

namespace engine {

class ImageCache {
public:
    // Relative paths are resolved against this folder (the assets root).
    explicit ImageCache(std::filesystem::path root = {}) : _root(std::move(root)) {}

    // The image, loading it on first use; nullptr (logged once) when it cannot be read.
    ImagePtr Get(const std::filesystem::path& file, int width = 0, int height = 0);
    // A sprite over the whole image.
    SpritePtr GetSprite(const std::filesystem::path& file, int width = 0, int height = 0,
                        float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f});
    std::size_t Count() const { return _images.size(); }
    void Clear() { _images.clear(); }

private:
    std::filesystem::path _root;
    std::map<std::tuple<std::string, int, int>, ImagePtr> _images;
};

}  // namespace engine
