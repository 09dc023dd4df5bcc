// match_art.h -- the match's sprites by art name. Art is drawn at 200 reference pixels per
// world unit (one board cell, 220 px, is 1.1 units). Without an image cache (headless runs)
// every sprite is null: renderers draw nothing and the match plays the same.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/image_cache.h"
#include "engine/scene/scene.h"

namespace Ombrel::Gameplay {

inline constexpr float ART_PIXELS_PER_UNIT = 200.0f;

class MatchArt final : public engine::SceneExtension {
public:
    explicit MatchArt(engine::Scene& scene) : _scene(scene) {}
    static MatchArt& Of(engine::Scene& scene) { return scene.GetExtension<MatchArt>(); }

    // `images` is rooted at `assetsFolder` and must outlive the scene; null turns art off.
    void SetImages(engine::ImageCache* images, std::filesystem::path assetsFolder) {
        _images = images;
        _root = std::move(assetsFolder);
    }
    bool HasImages() const { return _images != nullptr; }
    // Screen pixels per reference pixel (0.5 on a 720 x 1480 screen). Art is rasterised at that
    // size so the renderer copies it 1:1 instead of scaling every sprite every frame. Unset, it
    // follows the scene's render target height when the first sprite is asked for (1 without
    // one). Set it before the first sprite.
    void SetRasterScale(float scale) { _rasterScale = scale > 0.0f ? scale : 1.0f; }
    float RasterScale();

    // Starts rasterising, off the main thread, all art a match may draw, so the first match
    // does not wait for it; what no match asks for is dropped later (ImageCache::
    // DropUntakenPreloads). Returns how many files were queued.
    int PreloadAll();

    // "art/<name>.svg" with its pivot ((0, 0) lower-left); null when art is off or missing.
    engine::SpritePtr Sprite(const std::string& name, engine::Vector2 pivot = {0.5f, 0.5f});
    // The frames "<prefix>_0", "<prefix>_1", ... that exist (at most 16); empty when art is off.
    std::vector<engine::SpritePtr> Frames(const std::string& prefix,
                                          engine::Vector2 pivot = {0.5f, 0.5f});

private:
    engine::ImageCache* _images = nullptr;
    std::filesystem::path _root;
    engine::Scene& _scene;
    float _rasterScale = 0.0f;  // 0: not decided yet
    std::map<std::string, engine::SpritePtr> _sprites;
};

}  // namespace Ombrel::Gameplay
