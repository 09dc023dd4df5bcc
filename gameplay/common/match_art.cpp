// match_art.cpp -- art lookups, cached per name and pivot.
#include "gameplay/common/match_art.h"

#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Ombrel::Gameplay {

float MatchArt::RasterScale() {
    if (_rasterScale <= 0.0f) {
        _rasterScale = 1.0f;
        if (auto* render = _scene.FindExtension<engine::RenderSystem>()) {
            const engine::Vector2 screen = render->ScreenSize();
            if (screen.y > 0.0f)
                _rasterScale = screen.y / 2960.0f;
        }
    }
    return _rasterScale;
}

engine::SpritePtr MatchArt::Sprite(const std::string& name, engine::Vector2 pivot) {
    if (!_images || name.empty())
        return nullptr;
    const std::string key = name + "@" + std::to_string(pivot.x) + "," + std::to_string(pivot.y);
    if (auto it = _sprites.find(key); it != _sprites.end())
        return it->second;
    const std::string file = "art/" + name + ".svg";
    engine::SpritePtr sprite;
    const float scale = RasterScale();
    if (scale == 1.0f) {
        sprite = _images->GetSprite(file, 0, 0, ART_PIXELS_PER_UNIT, pivot);
    } else if (engine::ImagePtr native = _images->Get(file)) {
        const int width = std::max(1, static_cast<int>(std::lround(native->Width() * scale)));
        const int height = std::max(1, static_cast<int>(std::lround(native->Height() * scale)));
        // Pixels per unit follow the raster, so world sizes stay those of the design.
        const float ppu = ART_PIXELS_PER_UNIT * static_cast<float>(width) / static_cast<float>(native->Width());
        sprite = _images->GetSprite(file, width, height, ppu, pivot);
    }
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
