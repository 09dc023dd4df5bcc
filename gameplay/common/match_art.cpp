// match_art.cpp -- art lookups, cached per name and pivot.
#include "gameplay/common/match_art.h"

#include <filesystem>

namespace Ombrel::Gameplay {

engine::SpritePtr MatchArt::Sprite(const std::string& name, engine::Vector2 pivot) {
    if (!_images || name.empty())
        return nullptr;
    const std::string key = name + "@" + std::to_string(pivot.x) + "," + std::to_string(pivot.y);
    if (auto it = _sprites.find(key); it != _sprites.end())
        return it->second;
    engine::SpritePtr sprite =
        _images->GetSprite("art/" + name + ".svg", 0, 0, ART_PIXELS_PER_UNIT, pivot);
    _sprites[key] = sprite;
    return sprite;
}

std::vector<engine::SpritePtr> MatchArt::Frames(const std::string& prefix, engine::Vector2 pivot) {
    std::vector<engine::SpritePtr> frames;
    if (!_images)
        return frames;
    for (int i = 0; i < 16; ++i) {
        const std::string name = prefix + "_" + std::to_string(i);
        // Probe the file first, so the end of the frame list logs nothing.
        std::error_code ec;
        if (!std::filesystem::exists(_root / "art" / (name + ".svg"), ec))
            break;
        engine::SpritePtr s = Sprite(name, pivot);
        if (!s)
            break;
        frames.push_back(std::move(s));
    }
    return frames;
}

}  // namespace Ombrel::Gameplay
