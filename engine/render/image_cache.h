// image_cache.h -- loads each image file once per rasterised size and keeps it.
// SVG art is rasterised at the size a view needs, so one file may sit here at
// several sizes; PNGs are kept at their own size.
//
// Sizes asked for are design pixels; the cache's raster scale turns them into display pixels,
// so art is rasterised once at the size it is drawn at instead of being scaled every frame.
// Preload decodes on a worker thread; the first Get of that image takes the result.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "engine/render/sprite.h"

namespace engine {

class ImageCache {
public:
    // Relative paths are resolved against this folder (the assets root).
    explicit ImageCache(std::filesystem::path root = {}) : _root(std::move(root)) {}
    // Waits for the preloads still decoding.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Display pixels per design pixel for Get and GetSprite (1 until set; above 0).
    void SetRasterScale(float scale);
    float RasterScale() const { return _scale; }

    // The image, loading it on first use; nullptr (logged once) when it cannot be read.
    ImagePtr Get(const std::filesystem::path& file, int width = 0, int height = 0) {
        return GetAtScale(file, width, height, _scale);
    }
    ImagePtr GetAtScale(const std::filesystem::path& file, int width, int height, float scale);
    // A sprite over the whole image; its pixels per unit follow the raster, so its world size
    // is that of the design.
    SpritePtr GetSprite(const std::filesystem::path& file, int width = 0, int height = 0,
                        float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f}) {
        return GetSpriteAtScale(file, width, height, _scale, pixelsPerUnit, pivot);
    }
    SpritePtr GetSpriteAtScale(const std::filesystem::path& file, int width, int height,
                               float scale, float pixelsPerUnit = 100.0f,
                               Vector2 pivot = {0.5f, 0.5f});

    // Starts decoding the image on a worker thread unless it is loaded or on its way.
    void Preload(const std::filesystem::path& file, int width, int height, float scale);
    void Preload(const std::filesystem::path& file, int width = 0, int height = 0) {
        Preload(file, width, height, _scale);
    }
    // Moves every finished preload into the cache; returns how many are still to decode.
    std::size_t CollectPreloads();

    // Drops the preloaded images nobody has asked for (a guess that did not come true);
    // returns how many went.
    std::size_t DropUntakenPreloads();
    // Drops the images nobody else holds any more (the views that drew them are gone);
    // returns how many went.
    std::size_t EvictUnused();

    std::size_t Count() const { return _images.size(); }
    // The pixels held, in bytes.
    std::size_t Bytes() const;
    void Clear();

private:
    using Key = std::tuple<std::string, int, int, int>;  // path, width, height, scale in 1/1000
    struct Job {
        Key key;
        std::filesystem::path path;
        int width = 0, height = 0;
        float scale = 1.0f;
    };
    Key KeyOf(const std::filesystem::path& file, int width, int height, float scale) const;
    std::filesystem::path Resolve(const std::filesystem::path& file) const;
    void Keep(const Key& key, Image::Decoded decoded);
    void Work();

    std::filesystem::path _root;
    float _scale = 1.0f;
    std::map<Key, ImagePtr> _images;
    std::set<Key> _untaken;  // preloaded, not asked for yet
    // The worker's side, under _mutex: what it has still to decode, the one it is decoding,
    // and what it has finished. It starts with the first preload.
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _queued;
    std::optional<Key> _working;
    std::map<Key, Image::Decoded> _done;
    bool _stop = false;
    std::thread _worker;
};

}  // namespace engine
