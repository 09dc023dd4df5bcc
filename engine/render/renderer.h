// renderer.h -- immediate drawing in pixels of the game viewport (origin top-left,
// y down) over an SDL renderer: sprites, meshes, texts, clipping and screenshots.
// Cameras and UI turn world and canvas coordinates into these calls. Textures of
// images and texts are created on first use and dropped when unused for a while.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/blit_image.h"
#include "engine/render/font_library.h"
#include "engine/render/geometry.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_style.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;

namespace engine {

enum class BlendMode { Alpha, Additive };

struct SpriteDraw {
    const Sprite* sprite = nullptr;
    Vector2 position;       // where the sprite's pivot lands, pixels
    Vector2 size;           // pixels; zero uses the sprite's own pixel size
    float rotation = 0.0f;  // degrees, counter-clockwise on screen
    Color tint = Color::White();
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
    // Turning point and anchor in the sprite, (0, 0) lower-left; negative uses the
    // sprite's own pivot (UI draws rects about their centre).
    Vector2 pivot{-1.0f, -1.0f};
};

struct RenderStats {
    int drawCalls = 0;        // SDL draw submissions this frame
    int textureSwitches = 0;  // draws whose texture differs from the draw before
    int triangles = 0;        // a rect counts as two
    int culled = 0;           // sprites and meshes skipped wholly outside the clip
    int textsBuilt = 0;       // text textures created this frame
    int texturesBuilt = 0;    // image textures uploaded this frame
    std::size_t cachedTexts = 0;
    std::size_t cachedTextures = 0;
};

class SoftwareTarget;

class Renderer {
public:
    // `sdl` stays owned by the display that made it and must outlive the renderer. On SDL's
    // software renderer, sprites and texts are blended by our own loops straight into its
    // surface: `offscreen` when it draws into one, else its window's.
    explicit Renderer(SDL_Renderer* sdl, SDL_Surface* offscreen = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the whole output to black, then the viewport (the letterboxed game
    // area, in output pixels) to `clear`; later calls draw inside the viewport.
    void BeginFrame(const Rect& viewport, Color clear);
    // Ends the frame and forgets textures unused for a while (the display presents).
    void EndFrame();
    Vector2 ViewportSize() const { return {_viewport.width, _viewport.height}; }
    const Rect& Viewport() const { return _viewport; }

    void DrawSprite(const SpriteDraw& draw);
    // Triangles, textured by `texture` when given (its UVs in [0, 1]).
    void DrawMesh(const Mesh& mesh, const Image* texture = nullptr,
                  BlendMode blend = BlendMode::Alpha);
    void FillRect(const Rect& rect, Color color);
    // Draws `text` in `box` (pixels), aligned and wrapped as the style says;
    // `rotation` turns it about the box centre (degrees, counter-clockwise).
    void DrawText(std::string_view text, const TextStyle& style, const Rect& box,
                  float rotation = 0.0f);
    // The size the text takes, wrapped at `wrapWidth` (<= 0: no wrapping).
    Vector2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0.0f);

    // Rectangular clipping in viewport pixels; nested clips intersect.
    void PushClip(const Rect& rect);
    void PopClip();

    // The viewport's pixels as they are now (before presenting).
    ImagePtr ReadPixels();
    // Writes the viewport as PNG. Costly (tens of ms): for screenshots, not per frame.
    bool SaveScreenshot(const std::filesystem::path& file);

    // True while sprites and texts go through our own blend loops.
    bool DrawsItself() const { return _soft != nullptr; }
    // Off leaves every draw to SDL from the next frame on (to compare the two pictures).
    void SetDrawsItself(bool on) { _ownLoopsAllowed = on; }

    FontLibrary& Fonts() { return _fonts; }
    const RenderStats& Stats() const { return _stats; }
    SDL_Renderer* Sdl() const { return _sdl; }

private:
    // An image's SDL texture and its copy for our own loops, each made when first needed.
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::unique_ptr<BlitImage> blit;
        std::weak_ptr<const Image> image;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
    };
    // A sprite region already scaled, tinted and flipped to the pixels it is drawn at, so
    // drawing it is a plain 1:1 copy: the software renderer's scaled, tinted or flipped
    // blits cost several times more a pixel.
    struct BakeKey {
        std::uint64_t image = 0;
        std::uint64_t version = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int dw = 0, dh = 0;
        std::uint32_t rgb = 0;
        int flip = 0;
        bool operator==(const BakeKey&) const = default;
    };
    struct BakeKeyHash {
        std::size_t operator()(const BakeKey& k) const;
    };
    struct CachedBake {
        SDL_Texture* texture = nullptr;   // null while only seen once
        std::unique_ptr<BlitImage> blit;  // instead of the texture when we draw ourselves
        std::weak_ptr<const Image> image;
        std::uint64_t lastUsed = 0;
    };

    struct CachedText {
        SDL_Texture* texture = nullptr;
        std::unique_ptr<BlitImage> blit;  // instead of the texture when we draw ourselves
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    CachedTexture* TextureFor(const Image& image);
    SDL_Texture* SdlTexture(CachedTexture& cached, const Image& image);
    const BlitImage* BlitOf(CachedTexture& cached, const Image& image);
    // The bake for this draw, or null to draw it directly (seen once so far: sizes that
    // change every frame are not worth baking). Its texture, or its blit when we draw.
    CachedBake* BakedFor(const Image& image, const BakeKey& key);
    bool DrawSpriteItself(const SpriteDraw& d, CachedTexture& cached);
    // The frame's clear waits for the first draw: a camera that fills the game area and an
    // opaque background over all of it make it (and each other) needless.
    void FlushClear();
    // Before our own loops touch the surface, SDL's queued draws must have landed.
    void SyncForOwnDraw();
    void RefreshSoftwareTarget();
    const CachedText* TextFor(std::string_view text, const TextStyle& style, float wrapWidth);
    void ApplyClip();
    void Count(const void* texture, int triangles);
    // True when a draw covering `dst` (or, with a `radius`, the disc about `pivot` that any
    // turn of it stays in) misses the clip wholly.
    bool Culled(const SDL_FRect& dst, float radius, Vector2 pivot) const;
    void Evict();

    SDL_Renderer* _sdl;
    SDL_Surface* _offscreen = nullptr;
    bool _softwareRenderer = false;  // SDL's own software renderer draws this output
    bool _linear = false;            // textures are sampled linearly when scaled
    bool _ownLoopsAllowed = true;
    std::unique_ptr<SoftwareTarget> _soft;
    bool _sdlPending = false;  // SDL drew since our loops last did
    bool _clearPending = false;
    Color _clearColor;
    FontLibrary _fonts;
    Rect _viewport{};
    std::vector<Rect> _clips;
    std::unordered_map<std::uint64_t, CachedTexture> _textures;
    std::unordered_map<std::string, CachedText> _texts;
    std::unordered_map<BakeKey, CachedBake, BakeKeyHash> _bakes;
    std::vector<SDL_Vertex> _vertices;  // reused by every mesh
    std::uint64_t _frame = 0;
    RenderStats _stats;
    const void* _boundTexture = nullptr;  // of the last draw, for counting switches
    bool _geometryErrorLogged = false;    // reported once, not every frame
};

}  // namespace engine
