// image_cache.cpp -- the per-size image store.
#include "engine/render/image_cache.h"

namespace engine {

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

ImagePtr ImageCache::Get(const std::filesystem::path& file, int width, int height) {
    std::filesystem::path full = file.is_absolute() || _root.empty() ? file : _root / file;
    auto key = std::make_tuple(full.string(), width, height);
    auto it = _images.find(key);
    if (it != _images.end())
        return it->second;
    ImagePtr image = Image::Load(full, width, height);
    // A failed load is remembered too, so a missing file is reported once, not every frame.
    _images.emplace(key, image);
    return image;
}

SpritePtr ImageCache::GetSprite(const std::filesystem::path& file, int width, int height,
                                float pixelsPerUnit, Vector2 pivot) {
    return MakeSprite(Get(file, width, height), pixelsPerUnit, pivot, file.stem().string());
}

}  // namespace engine
