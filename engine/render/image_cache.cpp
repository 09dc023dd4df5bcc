// image_cache.cpp -- the per-size image store.
#include "engine/render/image_cache.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

// Decoded images sit in a map keyed by path, size and scale, and sprites are built around them. A
// request looks in that map first, then takes a result the worker has finished, and otherwise
// decodes on the calling thread. Preloads pass through the queue, the worker and the done map
// before they reach the image map. The mutex guards only the worker's side; the image map and the
// untaken set are used without it, so calls to the cache must come from one thread.
SpritePtr MakeSprite(ImagePtr image, float pixelsPerUnit, Vector2 pivot, std::string name) {
    if (!image)
        return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->image = std::move(image);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

ImageCache::~ImageCache() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        // Jobs not yet started are thrown away, so the join below waits for one decode at most.
        _queued.clear();
    }
    _changed.notify_all();
    if (_worker.joinable())
        _worker.join();
}

void ImageCache::SetRasterScale(float scale) {
    // Images loaded at an earlier scale stay under their own keys; only later requests use the new
    // one.
    _scale = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

std::filesystem::path ImageCache::Resolve(const std::filesystem::path& file) const {
    return file.is_absolute() || _root.empty() ? file : _root / file;
}

ImageCache::Key ImageCache::KeyOf(const std::filesystem::path& file, int width, int height,
                                  float scale) const {
    // PNGs keep their own size whatever is asked.
    const bool vector = Image::IsVectorFile(file);
    // The scale is rounded to thousandths so that it compares exactly: 1.25 becomes 1250. The
    // fixed values for PNGs make every request for one file share an entry.
    return {Resolve(file).string(), vector ? width : 0, vector ? height : 0,
            vector ? static_cast<int>(std::lround(scale * 1000.0f)) : 1000};
}

ImagePtr ImageCache::GetAtScale(const std::filesystem::path& file, int width, int height,
                                float scale) {
    const Key key = KeyOf(file, width, height, scale);
    if (auto it = _images.find(key); it != _images.end()) {
        // Once asked for, a preload is no longer a candidate for DropUntakenPreloads.
        _untaken.erase(key);
        return it->second;
    }
    std::optional<Image::Decoded> preloaded;
    {
        std::unique_lock lock(_mutex);
        // Not started yet: decoded here, at once. Being decoded: waited for.
        std::erase_if(_queued, [&key](const Job& job) { return job.key == key; });
        // An empty _working differs from every key, so this returns at once unless the worker is
        // busy with this very image.
        _changed.wait(lock, [this, &key] { return _working != key; });
        if (auto done = _done.find(key); done != _done.end()) {
            preloaded = std::move(done->second);
            _done.erase(done);
        }
    }
    // Decoding here runs without the lock, so the worker can carry on. Keep stores failures as
    // null, so the lookup below finds the key either way.
    Keep(key,
         preloaded ? std::move(*preloaded) : Image::Decode(Resolve(file), width, height, scale));
    return _images.at(key);
}

void ImageCache::Keep(const Key& key, Image::Decoded decoded) {
    if (!decoded.image)
        Log::Error(decoded.error);
    // A failed load is remembered too, so a missing file is reported once, not every frame.
    _images.emplace(key, std::move(decoded.image));
}

SpritePtr ImageCache::GetSpriteAtScale(const std::filesystem::path& file, int width, int height,
                                       float scale, float pixelsPerUnit, Vector2 pivot) {
    ImagePtr image = GetAtScale(file, width, height, scale);
    // At scale 2 the raster has twice the pixels a side, so 100 pixels per unit become 200 and the
    // world size is unchanged.
    if (image && Image::IsVectorFile(file) && scale > 0.0f)
        pixelsPerUnit *= scale;
    return MakeSprite(std::move(image), pixelsPerUnit, pivot, file.stem().string());
}

void ImageCache::Preload(const std::filesystem::path& file, int width, int height, float scale) {
    const Key key = KeyOf(file, width, height, scale);
    if (_images.contains(key))
        return;
    {
        std::lock_guard lock(_mutex);
        if (_working == key || _done.contains(key) ||
            std::any_of(_queued.begin(), _queued.end(),
                        [&key](const Job& job) { return job.key == key; }))
            return;
        // The job carries its own resolved path, so the worker never reads _root.
        _queued.push_back({key, Resolve(file), width, height, scale});
    }
    if (!_worker.joinable())
        _worker = std::thread([this] { Work(); });
    _changed.notify_all();
}

// Decoding touches only its own bytes and surface, which SDL allows off the main thread;
// textures are made on the main thread when an image is first drawn.
void ImageCache::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return _stop || !_queued.empty(); });
        if (_stop)
            return;
        Job job = std::move(_queued.front());
        _queued.pop_front();
        _working = job.key;
        lock.unlock();
        Image::Decoded decoded = Image::Decode(job.path, job.width, job.height, job.scale);
        lock.lock();
        // The result is stored before _working is reset, under one lock, so a waiting GetAtScale
        // finds it when it wakes.
        _done.emplace(job.key, std::move(decoded));
        _working.reset();
        _changed.notify_all();
    }
}

std::size_t ImageCache::CollectPreloads() {
    std::map<Key, Image::Decoded> done;
    std::size_t left = 0;
    {
        std::lock_guard lock(_mutex);
        // Swapping the map out keeps the lock short; storing and logging happen after it is
        // released.
        done.swap(_done);
        left = _queued.size() + (_working ? 1 : 0);
    }
    for (auto& [key, decoded] : done) {
        _untaken.insert(key);
        Keep(key, std::move(decoded));
    }
    return left;
}

std::size_t ImageCache::DropUntakenPreloads() {
    // Finished preloads are collected first so they can be dropped too; queued ones are left to
    // the worker.
    CollectPreloads();
    std::size_t dropped = 0;
    // A use count of 1 means only the map holds the image. A failed load is null with a count of
    // 0, so it stays remembered.
    for (const Key& key : _untaken)
        if (auto it = _images.find(key); it != _images.end() && it->second.use_count() == 1) {
            _images.erase(it);
            ++dropped;
        }
    _untaken.clear();
    return dropped;
}

std::size_t ImageCache::EvictUnused() {
    std::size_t evicted = 0;
    for (auto it = _images.begin(); it != _images.end();) {
        // Failed loads stay, so they are still reported once.
        if (it->second && it->second.use_count() == 1) {
            it = _images.erase(it);
            ++evicted;
        } else {
            ++it;
        }
    }
    return evicted;
}

std::size_t ImageCache::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, image] : _images)
        if (image)
            bytes += static_cast<std::size_t>(image->Width()) * image->Height() * 4;
    return bytes;
}

void ImageCache::Clear() {
    {
        std::unique_lock lock(_mutex);
        _queued.clear();
        // The decode in progress must land in _done before that is cleared, or its image would
        // turn up after the clear.
        _changed.wait(lock, [this] { return !_working; });
        _done.clear();
    }
    _images.clear();
    _untaken.clear();
}

}  // namespace engine
