// renderer.cpp -- the SDL_Renderer backend of drawing.
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/software_target.h"

namespace engine {

namespace {

// Textures and texts unused for this many frames are released.
constexpr std::uint64_t kEvictAfterFrames = 180;

// Clamps first, so values outside 0..1 cannot wrap in the cast, then rounds to nearest: 0.5 gives
// 127.5 + 0.5 = 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f);
}

SDL_BlendMode ToSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Rounds outward so that the result covers each pixel the rect touches: x 1.2 with width 2.5 ends
// at 3.7 and becomes x 1, width 3. Negative sizes become 0.
SDL_Rect ToSdlRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x));
    int y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.XMax()));
    int y1 = static_cast<int>(std::ceil(r.YMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rects that do not meet give a zero size instead of a negative one: spans 0..10 and 20..30 give
// x0 20, x1 10, width 0. ApplyClip relies on this to recognise an empty clip.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax());
    float y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Builds the cache key from what shapes the baked pixels. Vertical alignment is left out because
// it only moves the finished block in DrawText. The wrap width counts as whole pixels and only
// when wrapping, so 200.2 and 200.9 share an entry, and unwrapped text has one entry for all box
// widths.
std::string TextKey(std::string_view text, const TextStyle& s, float wrapWidth) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s|%d|%d|%02x%02x%02x%02x|%d|%d|%d|%.0f|%.3f|",
                  s.font.c_str(), s.bold ? 1 : 0, s.pixelSize, ToByte(s.color.r), ToByte(s.color.g),
                  ToByte(s.color.b), ToByte(s.color.a), static_cast<int>(s.horizontal),
                  s.wrap ? 1 : 0, s.richText ? 1 : 0, s.wrap ? std::floor(wrapWidth) : 0.0f,
                  s.lineSpacing);
    std::string key(buffer);
    // The text goes in after the fixed fields, outside the buffer, so its length is not bound by
    // the buffer's size.
    key.append(text);
    return key;
}

}  // namespace

// Neither pointer is owned: the destructor releases the cached textures but not the SDL renderer
// or the surface. With a null renderer the viewport stays 0 by 0.
Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* offscreen) : _sdl(sdl), _offscreen(offscreen) {
    int w = 0, h = 0;
    if (_sdl != nullptr) {
        SDL_GetRendererOutputSize(_sdl, &w, &h);
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(_sdl, &info) == 0)
            _softwareRenderer = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // Textures take the scale quality hint when they are made; a window asks for linear.
    const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    // SDL returns null for a hint that was not set, and the renderer then counts as unfiltered.
    // The flag selects both how DrawSpriteItself places sprites and how BakedFor scales them.
    _linear = quality != nullptr &&
              (std::string_view(quality) == "linear" || std::string_view(quality) == "1" ||
               std::string_view(quality) == "best" || std::string_view(quality) == "2");
    _viewport = {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

// SDL frees a renderer's textures along with the renderer, so this object has to be destroyed
// while the SDL renderer still exists.
Renderer::~Renderer() {
    for (auto& [id, t] : _textures)
        if (t.texture != nullptr)
            SDL_DestroyTexture(t.texture);
    for (auto& [key, b] : _bakes)
        if (b.texture != nullptr)
            SDL_DestroyTexture(b.texture);
    for (auto& [key, t] : _texts)
        if (t.texture != nullptr)
            SDL_DestroyTexture(t.texture);
}

// Picks the surface that the renderer's own pixel loops write to, or none. BeginFrame calls it
// each frame because a window's surface can be replaced, for example on a resize. _soft stays null
// for a renderer that is not SDL's software one, and drawing then goes through SDL.
void Renderer::RefreshSoftwareTarget() {
    SDL_Surface* surface = _offscreen;
    if (surface == nullptr && _softwareRenderer) {
        if (SDL_Window* window = SDL_RenderGetWindow(_sdl))
            surface = SDL_GetWindowSurface(window);
    }
    // The same surface still needs the checks below when own loops have been disallowed since,
    // because _soft must then be dropped.
    if (_soft && _soft->Surface() == surface && _ownLoopsAllowed)
        return;
    std::unique_ptr<SoftwareTarget> next =
        _softwareRenderer && _ownLoopsAllowed ? SoftwareTarget::For(surface) : nullptr;
    if (!next && !_soft)
        return;
    // Our copies are in the old surface's byte order: a new order makes them again.
    if (!next || !_soft || next->RedByte() != _soft->RedByte() ||
        next->GreenByte() != _soft->GreenByte() || next->BlueByte() != _soft->BlueByte()) {
        for (auto& [id, t] : _textures)
            t.blit.reset();
        // Bakes and texts that hold only an SDL texture do not depend on the byte order and stay.
        // Those with a blit must go also when there is no new target: DrawText takes a text's blit
        // as proof that _soft is set.
        for (auto it = _bakes.begin(); it != _bakes.end();)
            it = it->second.blit ? _bakes.erase(it) : std::next(it);
        for (auto it = _texts.begin(); it != _texts.end();)
            it = it->second.blit ? _texts.erase(it) : std::next(it);
    }
    _soft = std::move(next);
}

// SDL queues its commands, while the own loops write to the surface at once. Without this flush an
// earlier SDL draw could land on top of a later sprite. FlushClear has to run before it, since the
// clear is itself an SDL command.
void Renderer::SyncForOwnDraw() {
    if (_sdlPending) {
        SDL_RenderFlush(_sdl);
        _sdlPending = false;
    }
}

// Carries out the clear that BeginFrame put off. Drawing code calls it before its first SDL or own
// draw, and before setting the draw colour or blend mode, because this method overwrites both.
void Renderer::FlushClear() {
    if (!_clearPending)
        return;
    _clearPending = false;
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, ToByte(_clearColor.r), ToByte(_clearColor.g),
                           ToByte(_clearColor.b), ToByte(_clearColor.a));
    // A fill is used because SDL_RenderClear ignores the viewport and would paint over the bars as
    // well. SDL counts from the viewport's corner, so the rect starts at 0, 0.
    SDL_Rect all{0, 0, static_cast<int>(_viewport.width), static_cast<int>(_viewport.height)};
    // A clip may have been pushed before the first draw of the frame, and the clear must still
    // reach the whole game area. ApplyClip below puts the clip back.
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_RenderFillRect(_sdl, &all);
    _sdlPending = true;
    ApplyClip();
}

// Starts a frame in a fixed order: choose the software target, paint the area outside the viewport
// with no viewport or clip set, then set the viewport and leave the clear pending. Draw calls
// belong between this and EndFrame.
void Renderer::BeginFrame(const Rect& viewport, Color clear) {
    ++_frame;
    _stats.drawCalls = 0;
    _stats.textureSwitches = 0;
    _stats.triangles = 0;
    _stats.culled = 0;
    _stats.textsBuilt = 0;
    _stats.texturesBuilt = 0;
    _boundTexture = nullptr;
    // Clips left over from a frame with unmatched pushes are dropped here, so they do not carry
    // into this one.
    _clips.clear();
    _viewport = viewport;
    RefreshSoftwareTarget();
    SDL_RenderSetViewport(_sdl, nullptr);
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_Rect vp = ToSdlRect(viewport);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(_sdl, &outW, &outH);
    if (!_soft) {
        SDL_RenderClear(_sdl);
    } else if (vp.x > 0 || vp.y > 0 || vp.w < outW || vp.h < outH) {
        // Only the bars: the game area is cleared (or covered) below.
        const SDL_Rect bars[4] = {{0, 0, outW, vp.y},
                                  {0, vp.y + vp.h, outW, outH - vp.y - vp.h},
                                  {0, vp.y, vp.x, vp.h},
                                  {vp.x + vp.w, vp.y, outW - vp.x - vp.w, vp.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0)
                SDL_RenderFillRect(_sdl, &bar);
    }
    _sdlPending = true;
    SDL_RenderSetViewport(_sdl, &vp);
    // The size is taken from the whole-pixel rect that SDL was given, so both agree. x and y hold
    // the offset in the output, while draw calls use coordinates relative to that corner; the own
    // loops have to add the offset themselves.
    _viewport = {0, 0, static_cast<float>(vp.w), static_cast<float>(vp.h)};
    _viewport.x = static_cast<float>(vp.x);
    _viewport.y = static_cast<float>(vp.y);
    _clearColor = clear;
    // Waiting lets a full-area opaque fill or background sprite take the clear's place, which
    // saves painting the whole area twice.
    _clearPending = true;
    ApplyClip();
}

void Renderer::EndFrame() {
    // A frame in which nothing was drawn, or whose only fill was folded into the clear, still has
    // its clear waiting here.
    FlushClear();
    Evict();
    _stats.cachedTexts = _texts.size();
    _stats.cachedTextures = _textures.size();
}

// Releases cached entries at the end of a frame, when no draw holds a pointer into the caches. An
// entry last used in frame 100 is kept through frame 280, a difference of 180, and released in
// frame 281.
void Renderer::Evict() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.image.expired() || _frame - it->second.lastUsed > kEvictAfterFrames) {
            if (it->second.texture != nullptr)
                SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _bakes.begin(); it != _bakes.end();) {
        // This also clears out bakes that were noted once and never made, and those of an older
        // image version, whose keys no longer match any lookup.
        if (it->second.image.expired() || _frame - it->second.lastUsed > kEvictAfterFrames) {
            if (it->second.texture != nullptr)
                SDL_DestroyTexture(it->second.texture);
            it = _bakes.erase(it);
        } else {
            ++it;
        }
    }
    // Texts have no source image to outlive, so idle time is the only test.
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastUsed > kEvictAfterFrames) {
            if (it->second.texture != nullptr)
                SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Finds or makes the cache entry of an image. A changed version means the pixels were edited, so
// the old copies are thrown away and made anew. Returns null only when SDL could not make a
// texture that was needed at once.
Renderer::CachedTexture* Renderer::TextureFor(const Image& image) {
    auto it = _textures.find(image.Id());
    if (it != _textures.end()) {
        if (it->second.version == image.Version()) {
            it->second.lastUsed = _frame;
            return &it->second;
        }
        if (it->second.texture != nullptr)
            SDL_DestroyTexture(it->second.texture);
        _textures.erase(it);
    }
    // The image is owned by shared pointers; remembering it weakly lets the texture go
    // when the image does.
    CachedTexture entry;
    entry.image = image.weak_from_this();
    entry.version = image.Version();
    entry.lastUsed = _frame;
    entry.opaque = image.IsOpaque();
    CachedTexture& cached = _textures.emplace(image.Id(), std::move(entry)).first->second;
    // With a software target the SDL texture is put off, since DrawSpriteItself normally needs
    // just the blit; SdlTexture makes it later if SDL has to draw after all. A failed entry is
    // removed, so the next draw tries again.
    if (!_soft && SdlTexture(cached, image) == nullptr) {
        _textures.erase(image.Id());
        return nullptr;
    }
    return &cached;
}

SDL_Texture* Renderer::SdlTexture(CachedTexture& cached, const Image& image) {
    if (cached.texture != nullptr)
        return cached.texture;
    cached.texture = SDL_CreateTextureFromSurface(_sdl, image.Surface());
    if (cached.texture == nullptr) {
        Log::Error(std::string("Renderer: could not create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    ++_stats.texturesBuilt;
    return cached.texture;
}

// Makes the copy for the own loops on first use, in the target's byte order. Null means there is
// no software target or the copy could not be made, and DrawSprite then falls back to SDL.
const BlitImage* Renderer::BlitOf(CachedTexture& cached, const Image& image) {
    if (!cached.blit && _soft) {
        cached.blit = BlitImage::Make(*image.Surface(), _soft->RedByte(), _soft->GreenByte(),
                                      _soft->BlueByte());
        if (cached.blit)
            ++_stats.texturesBuilt;
    }
    return cached.blit.get();
}

// Mixes the fields one after another, so swapping two of them, such as width and height, changes
// the result. A field added to the key's comparison should be added here too, or keys differing
// only in it will collide.
std::size_t Renderer::BakeKeyHash::operator()(const BakeKey& k) const {
    std::uint64_t h = k.image * 0x9E3779B97F4A7C15ull ^ k.version;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, static_cast<int>(k.rgb), k.flip})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<std::size_t>(h);
}

// Keeps a copy of a sprite already scaled, tinted and flipped. The first request for a key only
// notes it and returns null; the second makes the copy. A sprite whose size or tint changes with
// every draw thus does not pay for copies used once. Callers must be ready to draw without a bake.
Renderer::CachedBake* Renderer::BakedFor(const Image& image, const BakeKey& key) {
    auto [it, fresh] = _bakes.try_emplace(key);
    CachedBake& bake = it->second;
    bake.lastUsed = _frame;
    if (fresh) {
        bake.image = image.weak_from_this();
        return nullptr;
    }
    if (bake.texture != nullptr || bake.blit)
        return &bake;
    SDL_Surface* source = image.Surface();
    // The copy takes the source's pixel format because SDL's linear stretch needs both surfaces in
    // the same one.
    SDL_Surface* baked =
        SDL_CreateRGBSurfaceWithFormat(0, key.dw, key.dh, 32, source->format->format);
    if (baked == nullptr)
        return nullptr;
    SDL_Rect src{key.sx, key.sy, key.sw, key.sh};
    SDL_Rect dst{0, 0, key.dw, key.dh};
    Uint8 r0 = 255, g0 = 255, b0 = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // The surface belongs to the shared image, so its colour and blend settings are saved here and
    // restored after the copy, on failure too.
    SDL_GetSurfaceColorMod(source, &r0, &g0, &b0);
    SDL_GetSurfaceBlendMode(source, &mode);
    SDL_SetSurfaceColorMod(source, static_cast<Uint8>(key.rgb >> 16),
                           static_cast<Uint8>(key.rgb >> 8), static_cast<Uint8>(key.rgb));
    // Without blending the source's alpha is copied as it is. Blending onto the new, empty surface
    // would alter the colours of translucent pixels.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    int failed = 0;
    if (key.sw == key.dw && key.sh == key.dh) {
        failed = SDL_BlitSurface(source, &src, baked, &dst);
    } else if (_linear) {
        // As the texture would be sampled: linearly, then tinted.
        SDL_SetSurfaceColorMod(source, 255, 255, 255);
        failed = SDL_SoftStretchLinear(source, &src, baked, &dst);
        if (failed == 0 && key.rgb != 0xFFFFFF) {
            // The linear stretch takes no colour modulation, so the tint is multiplied in by hand.
            // Bytes 0 to 2 of a pixel are taken as red, green and blue, and the fourth is left
            // alone. Adding 127 rounds: 200 under tint 128 gives (25600 + 127) / 255 = 100, and
            // 255 gives exactly 128.
            const std::uint32_t tint[3] = {key.rgb >> 16, (key.rgb >> 8) & 0xFF, key.rgb & 0xFF};
            for (int y = 0; y < key.dh; ++y) {
                auto* p = static_cast<std::uint8_t*>(baked->pixels) + y * baked->pitch;
                for (int x = 0; x < key.dw * 4; x += 4)
                    for (int c = 0; c < 3; ++c)
                        p[x + c] = static_cast<std::uint8_t>((p[x + c] * tint[c] + 127) / 255);
            }
        }
    } else {
        failed = SDL_BlitScaled(source, &src, baked, &dst);
    }
    SDL_SetSurfaceColorMod(source, r0, g0, b0);
    SDL_SetSurfaceBlendMode(source, mode);
    if (failed == 0 && key.flip != 0) {
        auto* rows = static_cast<std::uint8_t*>(baked->pixels);
        if ((key.flip & SDL_FLIP_HORIZONTAL) != 0) {
            for (int y = 0; y < key.dh; ++y) {
                // Whole 32-bit pixels are reversed, which keeps the channel order inside each.
                // Rows are found by pitch, as SDL may pad them.
                auto* row = reinterpret_cast<std::uint32_t*>(rows + y * baked->pitch);
                std::reverse(row, row + key.dw);
            }
        }
        if ((key.flip & SDL_FLIP_VERTICAL) != 0) {
            // Half the rows are enough, as each swap settles two. With height 5, rows 0 and 4 then
            // 1 and 3 trade places and row 2 stays.
            for (int y = 0; y < key.dh / 2; ++y) {
                std::swap_ranges(rows + y * baked->pitch, rows + y * baked->pitch + key.dw * 4,
                                 rows + (key.dh - 1 - y) * baked->pitch);
            }
        }
    }
    if (failed == 0 && _soft)
        bake.blit =
            BlitImage::Make(*baked, _soft->RedByte(), _soft->GreenByte(), _soft->BlueByte());
    else if (failed == 0)
        bake.texture = SDL_CreateTextureFromSurface(_sdl, baked);
    SDL_FreeSurface(baked);
    // The entry stays in the map after a failure, so the next request for the key tries the copy
    // again.
    if (bake.texture == nullptr && !bake.blit)
        return nullptr;
    ++_stats.texturesBuilt;
    return &bake;
}

// Tests against the innermost clip, or the viewport if there is none, in viewport coordinates. A
// positive radius replaces the rect by a square around the pivot. Touching an edge counts as
// visible: in an area 800 wide, x 800 is kept and x 801 is culled.
bool Renderer::Culled(const SDL_FRect& dst, float radius, Vector2 pivot) const {
    Rect area = _clips.empty() ? Rect{0, 0, _viewport.width, _viewport.height} : _clips.back();
    float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    if (radius > 0.0f) {
        x0 = pivot.x - radius;
        y0 = pivot.y - radius;
        x1 = pivot.x + radius;
        y1 = pivot.y + radius;
    }
    return x1 < area.x || y1 < area.y || x0 > area.XMax() || y0 > area.YMax();
}

namespace {

// Where and how a sprite lands, in viewport pixels, as SDL's renderer would place it.
struct SpritePlace {
    SDL_Rect src{};
    SDL_FRect dst{};
    // Pivot measured from the top-left corner of dst, which is the form SDL's rotated copy
    // expects.
    SDL_FPoint center{};
    float reach = 0.0f;  // how far a turn may sweep from the pivot; 0 unturned
    int flip = 0;
    int dw = 0, dh = 0;  // the renderer draws at whole pixels of the truncated size
};

// Works out the placement that both DrawSprite and DrawSpriteItself start from. The draw's
// position is where the pivot lands. A size of zero means the region's own pixel size, and a
// negative pivot.x means the sprite's own pivot.
SpritePlace PlaceSprite(const SpriteDraw& d, float rotation) {
    SpritePlace p;
    Rect region = d.sprite->PixelRegion();
    Vector2 size = d.size.SqrLength() > 0 ? d.size : region.Size();
    p.src = ToSdlRect(region);
    Vector2 pivot = d.pivot.x >= 0.0f ? d.pivot : d.sprite->pivot;
    // Pivots count y upward and pixels count it downward, hence 1 - y: pivot (0.5, 0) on a 64x32
    // sprite is (32, 32), the middle of the bottom edge.
    Vector2 pivotPx{pivot.x * size.x, (1.0f - pivot.y) * size.y};
    // The pivot is mirrored with the art, so the same point of the picture stays at the position:
    // 16 of 64 pixels from the left becomes 48.
    if (d.flipX)
        pivotPx.x = size.x - pivotPx.x;
    if (d.flipY)
        pivotPx.y = size.y - pivotPx.y;
    p.dst = {d.position.x - pivotPx.x, d.position.y - pivotPx.y, size.x, size.y};
    // A turn keeps the sprite within its farthest corner's distance of the pivot.
    Vector2 corner{std::max(pivotPx.x, size.x - pivotPx.x),
                   std::max(pivotPx.y, size.y - pivotPx.y)};
    p.reach = rotation != 0.0f ? corner.Length() : 0.0f;
    p.center = {pivotPx.x, pivotPx.y};
    p.flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    p.dw = static_cast<int>(p.dst.w);
    p.dh = static_cast<int>(p.dst.h);
    return p;
}

}  // namespace

// Tries the own loops first if there is a software target, and otherwise, or if they decline,
// draws through SDL. The SDL path uses a baked copy for an unturned sprite that is scaled, flipped
// or tinted.
void Renderer::DrawSprite(const SpriteDraw& d) {
    if (d.sprite == nullptr || !d.sprite->image || d.tint.a <= 0.0f)
        return;
    CachedTexture* cached = TextureFor(*d.sprite->image);
    if (cached == nullptr)
        return;
    if (_soft && DrawSpriteItself(d, *cached))
        return;
    FlushClear();
    SDL_Texture* texture = SdlTexture(*cached, *d.sprite->image);
    if (texture == nullptr)
        return;
    SpritePlace place = PlaceSprite(d, d.rotation);
    const SDL_Rect& src = place.src;
    SDL_FRect dst = place.dst;
    if (Culled(dst, place.reach, d.position)) {
        ++_stats.culled;
        return;
    }
    SDL_FPoint center = place.center;
    int flip = place.flip;
    Uint8 r = ToByte(d.tint.r), g = ToByte(d.tint.g), b = ToByte(d.tint.b);
    int dw = place.dw, dh = place.dh;
    // The AND of three bytes is 255 only if all of them are, so this asks for a white tint. Alpha
    // is not part of it because it is applied at draw time and never baked.
    bool plainCopy = src.w == dw && src.h == dh && flip == 0 && (r & g & b) == 255;
    if (d.rotation == 0.0f && !plainCopy && dw > 0 && dh > 0) {
        BakeKey key{
            d.sprite->image->Id(),
            d.sprite->image->Version(),
            src.x,
            src.y,
            src.w,
            src.h,
            dw,
            dh,
            (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b,
            flip};
        // The entry may hold just a blit, made for the own loops, so the texture is checked as
        // well.
        if (CachedBake* baked = BakedFor(*d.sprite->image, key); baked && baked->texture) {
            texture = baked->texture;
            // Tint and flip are already in the baked pixels; applying them again would darken the
            // sprite and undo the flip.
            r = g = b = 255;
            flip = 0;
        }
    }
    // A texture keeps its colour, alpha and blend settings between draws, and sprites share
    // textures, so these are set for every draw.
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, ToByte(d.tint.a));
    // Opaque art drawn plainly needs no blending: the software renderer's fastest path.
    bool plain = cached->opaque && d.blend == BlendMode::Alpha && d.tint.a >= 1.0f;
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : ToSdl(d.blend));
    if (texture != cached->texture) {
        // A bake holds just this sprite's region at its final size, so the whole texture is copied
        // and src, which refers to the original image, does not apply.
        SDL_RenderCopyF(_sdl, texture, nullptr, &dst);
    } else if (d.rotation == 0.0f && flip == 0) {
        SDL_RenderCopyF(_sdl, texture, &src, &dst);
    } else {
        // SDL turns clockwise for positive angles, while sprite rotation counts the other way,
        // hence the minus sign.
        SDL_RenderCopyExF(_sdl, texture, &src, &dst, -d.rotation, &center,
                          static_cast<SDL_RendererFlip>(flip));
    }
    _sdlPending = true;
    Count(texture, 2);
}

// Draws the sprite with the own pixel loops. True means it is dealt with, even if it was culled or
// came out empty; false means there is no blit and the caller must use SDL. It needs _soft to be
// set.
bool Renderer::DrawSpriteItself(const SpriteDraw& d, CachedTexture& cached) {
    const Image& image = *d.sprite->image;
    const BlitImage* blit = BlitOf(cached, image);
    if (blit == nullptr)
        return false;
    float rotation = d.rotation;
    SpritePlace place = PlaceSprite(d, rotation);
    // A round glow turned about its centre looks the same unturned.
    if (rotation != 0.0f && blit->LooksTheSameTurned() && place.src.x == 0 && place.src.y == 0 &&
        place.src.w == image.Width() && place.src.h == image.Height() &&
        std::fabs(place.center.x - place.dst.w * 0.5f) < 0.5f &&
        std::fabs(place.center.y - place.dst.h * 0.5f) < 0.5f) {
        rotation = 0.0f;
        place.reach = 0.0f;
    }
    if (Culled(place.dst, place.reach, d.position)) {
        ++_stats.culled;
        return true;
    }
    int x = static_cast<int>(_viewport.x), y = static_cast<int>(_viewport.y);
    if (_linear) {
        // A window filters as a GPU would, so it also places as one: the pixels whose
        // centres the rect covers (SDL's truncation shifts small art by up to a pixel).
        const int x0 = static_cast<int>(std::floor(place.dst.x + 0.5f));
        const int y0 = static_cast<int>(std::floor(place.dst.y + 0.5f));
        place.dw = static_cast<int>(std::floor(place.dst.x + place.dst.w + 0.5f)) - x0;
        place.dh = static_cast<int>(std::floor(place.dst.y + place.dst.h + 0.5f)) - y0;
        x += x0;
        y += y0;
    } else {
        // As SDL places a copy: the viewport-relative corner truncated, then offset.
        x += static_cast<int>(place.dst.x);
        y += static_cast<int>(place.dst.y);
    }
    if (place.dw <= 0 || place.dh <= 0)
        return true;
    BlitTint tint{ToByte(d.tint.r), ToByte(d.tint.g), ToByte(d.tint.b), ToByte(d.tint.a)};
    const BlitBlend blend = d.blend == BlendMode::Additive ? BlitBlend::Add : BlitBlend::Over;
    const SDL_Rect& src = place.src;
    const bool unturned = rotation == 0.0f;
    const bool plainCopy = src.w == place.dw && src.h == place.dh && place.flip == 0 &&
                           (tint.r & tint.g & tint.b) == 255;
    // Stays null if the sprite is turned or its bake is not ready yet; the transforming loop then
    // draws it from the original pixels.
    const BlitImage* draw = nullptr;
    SDL_Rect from = src;
    if (unturned && plainCopy) {
        draw = blit;
    } else if (unturned) {
        BakeKey key{image.Id(),
                    image.Version(),
                    src.x,
                    src.y,
                    src.w,
                    src.h,
                    place.dw,
                    place.dh,
                    (static_cast<std::uint32_t>(tint.r) << 16) |
                        (static_cast<std::uint32_t>(tint.g) << 8) | tint.b,
                    place.flip};
        if (CachedBake* baked = BakedFor(image, key); baked && baked->blit) {
            draw = baked->blit.get();
            from = {0, 0, place.dw, place.dh};
            // The tint's alpha is kept, since the bake does not contain it.
            tint.r = tint.g = tint.b = 255;
        }
    }
    // An opaque background over the whole game area makes the frame's clear needless.
    if (_clearPending && draw != nullptr && cached.opaque && blend == BlitBlend::Over &&
        tint.Plain() && _clips.empty() && x <= static_cast<int>(_viewport.x) &&
        y <= static_cast<int>(_viewport.y) &&
        x + from.w >= static_cast<int>(_viewport.x + _viewport.width) &&
        y + from.h >= static_cast<int>(_viewport.y + _viewport.height))
        _clearPending = false;
    FlushClear();
    SyncForOwnDraw();
    if (draw != nullptr) {
        _soft->Blit(*draw, from.x, from.y, from.w, from.h, x, y, tint, blend);
    } else {
        BlitTransform t;
        t.x = static_cast<float>(x);
        t.y = static_cast<float>(y);
        t.width = static_cast<float>(place.dw);
        t.height = static_cast<float>(place.dh);
        // The same change of sign as for SDL's rotated copy.
        t.degrees = -rotation;
        t.centerX = place.center.x;
        t.centerY = place.center.y;
        t.flipX = (place.flip & SDL_FLIP_HORIZONTAL) != 0;
        t.flipY = (place.flip & SDL_FLIP_VERTICAL) != 0;
        t.srcX = src.x;
        t.srcY = src.y;
        t.srcW = src.w;
        t.srcH = src.h;
        _soft->BlitTransformed(*blit, t, tint, blend, _linear);
    }
    Count(draw != nullptr ? draw : blit, 2);
    return true;
}

// Draws triangles with the vertex colours, multiplied by the image if there is one. If the texture
// cannot be made, the mesh is drawn with its colours alone. It goes through SDL even with a
// software target.
void Renderer::DrawMesh(const Mesh& mesh, const Image* image, BlendMode blend) {
    if (mesh.indices.empty())
        return;
    FlushClear();
    CachedTexture* cached = image != nullptr ? TextureFor(*image) : nullptr;
    SDL_Texture* texture = cached != nullptr ? SdlTexture(*cached, *image) : nullptr;
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, ToSdl(blend));
    } else {
        // Geometry without a texture takes the renderer's draw blend mode. FlushClear changes that
        // mode, so it has to come earlier.
        SDL_SetRenderDrawBlendMode(_sdl, ToSdl(blend));
    }
    // The member serves as scratch space, so its memory is reused from one mesh to the next.
    std::vector<SDL_Vertex>& vertices = _vertices;
    vertices.clear();
    // The bounds start from the first vertex instead of 0, which would stretch them to the origin
    // and keep distant meshes from being culled.
    float x0 = mesh.vertices.empty() ? 0.0f : mesh.vertices[0].position.x, x1 = x0;
    float y0 = mesh.vertices.empty() ? 0.0f : mesh.vertices[0].position.y, y1 = y0;
    for (const Vertex& v : mesh.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    if (Culled(SDL_FRect{x0, y0, x1 - x0, y1 - y0}, 0.0f, {})) {
        ++_stats.culled;
        return;
    }
    for (const Vertex& v : mesh.vertices) {
        vertices.push_back(
            {{v.position.x, v.position.y},
             {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
             // SDL refuses a whole mesh over one UV a rounding error outside 0..1.
             {mathf::Clamp01(v.uv.x), mathf::Clamp01(v.uv.y)}});
    }
    if (SDL_RenderGeometry(_sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                           mesh.indices.data(), static_cast<int>(mesh.indices.size())) != 0 &&
        !_geometryErrorLogged) {
        // Logged once per renderer, as a bad mesh would otherwise fill the log frame after frame.
        _geometryErrorLogged = true;
        Log::Error(std::string("Renderer: a mesh was refused: ") + SDL_GetError());
    }
    _sdlPending = true;
    Count(texture, static_cast<int>(mesh.indices.size() / 3));
}

void Renderer::FillRect(const Rect& rect, Color color) {
    if (color.a <= 0.0f)
        return;
    // The fill only replaces the clear's colour and leaves it pending, so a further opaque
    // full-area fill or sprite can still take its place. An active clip rules this out, because
    // the fill would not reach the whole area.
    if (_clearPending && color.a >= 1.0f && _clips.empty() && rect.x <= 0.0f && rect.y <= 0.0f &&
        rect.XMax() >= _viewport.width && rect.YMax() >= _viewport.height) {
        _clearColor = color;  // this fill is the frame's clear
        return;
    }
    FlushClear();
    // An opaque fill is a plain copy; blending it costs the software renderer ~5 ms a screen.
    SDL_SetRenderDrawBlendMode(_sdl, color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_sdl, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(_sdl, &r);
    _sdlPending = true;
    Count(nullptr, 2);
}

// Returns the cached picture of a text block, laying out and drawing it on the first request. Null
// means the layout is empty or a surface or copy could not be made; nothing is stored then, and
// the next call starts over. DrawText passes an opaque colour, so one entry serves all fade
// levels.
const Renderer::CachedText* Renderer::TextFor(std::string_view text, const TextStyle& style,
                                              float wrapWidth) {
    std::string key = TextKey(text, style, wrapWidth);
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    TextLayout layout = LayoutText(text, style, wrapWidth, _fonts);
    if (layout.Empty())
        return nullptr;
    TTF_Font* font = _fonts.Get(style.font, style.bold, style.pixelSize);
    int w = static_cast<int>(std::ceil(layout.width));
    int h = static_cast<int>(std::ceil(layout.height));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (target == nullptr)
        return nullptr;
    // Fully transparent white, not black, so filtering at the glyph edges does not mix in a dark
    // fringe.
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
    float y = 0.0f;
    for (const TextLine& line : layout.lines) {
        // Lines are aligned within the block here, and DrawText aligns the block in its box. In a
        // block 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
        float offset = 0.0f;
        if (style.horizontal == HorizontalAlign::Center)
            offset = (layout.width - line.width) * 0.5f;
        if (style.horizontal == HorizontalAlign::Right)
            offset = layout.width - line.width;
        for (const TextPiece& piece : line.pieces) {
            if (piece.text.empty())
                continue;
            // Glyphs are rendered white and then modulated, so each piece of rich text gets its
            // own colour and alpha.
            SDL_Surface* glyphs =
                TTF_RenderUTF8_Blended(font, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (glyphs == nullptr)
                continue;
            // Pieces do not overlap, so copying (not blending) keeps the glyph edges'
            // alpha exact for the blend at draw time.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_SetSurfaceColorMod(glyphs, ToByte(piece.color.r), ToByte(piece.color.g),
                                   ToByte(piece.color.b));
            SDL_SetSurfaceAlphaMod(glyphs, ToByte(piece.color.a));
            SDL_Rect dst{static_cast<int>(std::round(offset + piece.x)),
                         static_cast<int>(std::round(y)), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, target, &dst);
            SDL_FreeSurface(glyphs);
        }
        y += layout.lineHeight;
    }
    CachedText entry{nullptr, nullptr, w, h, _frame};
    if (_soft) {
        entry.blit =
            BlitImage::Make(*target, _soft->RedByte(), _soft->GreenByte(), _soft->BlueByte());
    } else {
        entry.texture = SDL_CreateTextureFromSurface(_sdl, target);
        if (entry.texture != nullptr)
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(target);
    if (entry.texture == nullptr && !entry.blit)
        return nullptr;
    ++_stats.textsBuilt;
    auto [inserted, ok] = _texts.emplace(std::move(key), std::move(entry));
    return &inserted->second;
}

// Places the cached block in the box by its alignment. In a box at x 100 with width 200, a block
// 50 wide starts at 175 when centred and at 250 when right-aligned. Text larger than the box is
// not cut off here; that takes a clip.
void Renderer::DrawText(std::string_view text, const TextStyle& style, const Rect& box,
                        float rotation) {
    if (text.empty() || style.color.a <= 0.0f)
        return;
    // Alpha is applied at draw time so fades do not rebuild the texture.
    TextStyle opaque = style;
    float alpha = style.color.a;
    opaque.color.a = 1.0f;
    const CachedText* t = TextFor(text, opaque, box.width);
    if (t == nullptr)
        return;
    float x = box.x;
    if (style.horizontal == HorizontalAlign::Center)
        x = box.x + (box.width - t->width) * 0.5f;
    if (style.horizontal == HorizontalAlign::Right)
        x = box.XMax() - t->width;
    float y = box.y;
    if (style.vertical == VerticalAlign::Middle)
        y = box.y + (box.height - t->height) * 0.5f;
    if (style.vertical == VerticalAlign::Bottom)
        y = box.YMax() - t->height;
    // Whole pixels keep the glyphs sharp, as a fractional position would blur them under
    // filtering.
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t->width),
                  static_cast<float>(t->height)};
    FlushClear();
    // The entry decides the path, not _soft: a text cached as an SDL texture before the software
    // target appeared is still drawn through SDL.
    if (t->blit) {
        SyncForOwnDraw();
        const int px = static_cast<int>(_viewport.x) + static_cast<int>(dst.x);
        const int py = static_cast<int>(_viewport.y) + static_cast<int>(dst.y);
        const BlitTint tint{255, 255, 255, ToByte(alpha)};
        if (std::fabs(rotation) > kEpsilon) {
            // The turn is about the box's centre, not the text's, so left-aligned text swings
            // around with its box. The centre is given relative to the text's corner.
            Vector2 c = box.Center();
            BlitTransform turn;
            turn.x = static_cast<float>(px);
            turn.y = static_cast<float>(py);
            turn.width = static_cast<float>(t->width);
            turn.height = static_cast<float>(t->height);
            turn.degrees = -rotation;
            turn.centerX = c.x - dst.x;
            turn.centerY = c.y - dst.y;
            turn.srcW = t->width;
            turn.srcH = t->height;
            _soft->BlitTransformed(*t->blit, turn, tint, BlitBlend::Over, _linear);
        } else {
            _soft->Blit(*t->blit, 0, 0, t->width, t->height, px, py, tint, BlitBlend::Over);
        }
        Count(t->blit.get(), 2);
        return;
    }
    _sdlPending = true;
    SDL_SetTextureAlphaMod(t->texture, ToByte(alpha));
    if (std::fabs(rotation) > kEpsilon) {
        Vector2 c = box.Center();
        SDL_FPoint center{c.x - dst.x, c.y - dst.y};
        SDL_RenderCopyExF(_sdl, t->texture, nullptr, &dst, -rotation, &center, SDL_FLIP_NONE);
    } else {
        SDL_RenderCopyF(_sdl, t->texture, nullptr, &dst);
    }
    Count(t->texture, 2);
}

// Pointers are compared as identities and never read, so SDL textures and blits can share the
// counter. Null stands for untextured drawing, and also for the state at the start of a frame, so
// a first plain fill is not a switch.
void Renderer::Count(const void* texture, int triangles) {
    ++_stats.drawCalls;
    _stats.triangles += triangles;
    if (texture != _boundTexture)
        ++_stats.textureSwitches;
    _boundTexture = texture;
}

// Uses the same layout as TextFor but draws and caches nothing. The result is not rounded, while a
// cached block is rounded up: a width of 50.2 is reported as such and drawn from a picture 51
// wide.
Vector2 Renderer::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    TextLayout layout = LayoutText(text, style, wrapWidth, _fonts);
    return {layout.width, layout.height};
}

void Renderer::PushClip(const Rect& rect) {
    // Cutting the new rect to the current clip means a nested clip can narrow the area but not
    // widen it. Each push needs a matching PopClip.
    Rect clip = _clips.empty() ? rect : Intersect(_clips.back(), rect);
    _clips.push_back(clip);
    ApplyClip();
}

void Renderer::PopClip() {
    if (!_clips.empty())
        _clips.pop_back();
    ApplyClip();
}

// Hands the current clip to both drawing paths. SDL takes it relative to the viewport, the
// software target in surface pixels. It must run after any change to the clips or the viewport.
void Renderer::ApplyClip() {
    const int vx = static_cast<int>(_viewport.x), vy = static_cast<int>(_viewport.y);
    const int vw = static_cast<int>(_viewport.width), vh = static_cast<int>(_viewport.height);
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_sdl, nullptr);
        if (_soft)
            _soft->SetClip(vx, vy, vw, vh);
        return;
    }
    SDL_Rect r = ToSdlRect(_clips.back());
    if (_soft) {
        // SDL clips to the viewport and the clip rect together.
        const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        const int x1 = std::min(r.x + r.w, vw), y1 = std::min(r.y + r.h, vh);
        // With the viewport at (160, 0), 960x720, a clip at (-10, 20) of 100x50 is cut to x 0..90
        // and y 20..70 and set as (160, 20, 90, 50).
        _soft->SetClip(vx + x0, vy + y0, x1 - x0, y1 - y0);
    }
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as "no clip"; clip to a pixel outside instead.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(_sdl, &r);
}

ImagePtr Renderer::ReadPixels() {
    // A clear still pending would otherwise be missing from the picture.
    FlushClear();
    int w = static_cast<int>(_viewport.width);
    int h = static_cast<int>(_viewport.height);
    ImagePtr image = Image::Create(w, h, Color::Clear());
    if (!image)
        return nullptr;
    SDL_Surface* s = image->Surface();
    // SDL reads in output coordinates clipped to the viewport.
    SDL_Rect area{static_cast<int>(_viewport.x), static_cast<int>(_viewport.y), w, h};
    // SDL converts to the format of the new image, so the pixels go straight into its surface.
    if (SDL_RenderReadPixels(_sdl, &area, s->format->format, s->pixels, s->pitch) != 0) {
        Log::Error(std::string("Renderer: could not read pixels: ") + SDL_GetError());
        return nullptr;
    }
    return image;
}

// Returns false if reading the pixels fails as well as if the file cannot be written.
bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    ImagePtr image = ReadPixels();
    return image && image->SavePng(file);
}

}  // namespace engine
