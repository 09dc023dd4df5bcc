// match_art.cpp -- art lookups, cached per name and pivot.
#include "gameplay/common/match_art.h"

#include "engine/render/render_system.h"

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
    // Rasterised straight at the display's size; pixels per unit follow the raster, so world
    // sizes stay those of the design.
    engine::SpritePtr sprite =
        _images->GetSpriteAtScale(file, 0, 0, RasterScale(), ART_PIXELS_PER_UNIT, pivot);
    _sprites[key] = sprite;
    return sprite;
}

int MatchArt::PreloadAll() {
    if (!_images)
        return 0;
    int queued = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_root / "art", ec)) {
        const std::string name = entry.path().stem().string();
        // The menus' backgrounds are the screens' art, drawn at their own size.
        if (entry.path().extension() != ".svg" || name.rfind("menu_background_", 0) == 0)
            continue;
        _images->Preload("art/" + name + ".svg", 0, 0, RasterScale());
        ++queued;
    }
    return queued;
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
