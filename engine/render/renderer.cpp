// renderer.cpp -- the SDL_Renderer backend of drawing.
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"

namespace engine {

namespace {

// Textures and texts unused for this many frames are released.
constexpr std::uint64_t kEvictAfterFrames = 180;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f);
}

SDL_BlendMode ToSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Rect ToSdlRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x));
    int y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.XMax()));
    int y1 = static_cast<int>(std::ceil(r.YMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax());
    float y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::string TextKey(std::string_view text, const TextStyle& s, float wrapWidth) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s|%d|%d|%02x%02x%02x%02x|%d|%d|%d|%.0f|%.3f|",
                  s.font.c_str(), s.bold ? 1 : 0, s.pixelSize, ToByte(s.color.r), ToByte(s.color.g),
                  ToByte(s.color.b), ToByte(s.color.a), static_cast<int>(s.horizontal),
                  s.wrap ? 1 : 0, s.richText ? 1 : 0, s.wrap ? std::floor(wrapWidth) : 0.0f,
                  s.lineSpacing);
    std::string key(buffer);
    key.append(text);
    return key;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : _sdl(sdl) {
    int w = 0, h = 0;
    if (_sdl != nullptr)
        SDL_GetRendererOutputSize(_sdl, &w, &h);
    _viewport = {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

Renderer::~Renderer() {
    for (auto& [id, t] : _textures)
        SDL_DestroyTexture(t.texture);
    for (auto& [key, b] : _bakes)
        if (b.texture != nullptr)
            SDL_DestroyTexture(b.texture);
    for (auto& [key, t] : _texts)
        SDL_DestroyTexture(t.texture);
}

void Renderer::BeginFrame(const Rect& viewport, Color clear) {
    ++_frame;
    _stats.drawCalls = 0;
    _stats.textureSwitches = 0;
    _stats.triangles = 0;
    _stats.culled = 0;
    _stats.textsBuilt = 0;
    _stats.texturesBuilt = 0;
    _boundTexture = nullptr;
    _clips.clear();
    _viewport = viewport;
    SDL_RenderSetViewport(_sdl, nullptr);
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_RenderClear(_sdl);
    SDL_Rect vp = ToSdlRect(viewport);
    SDL_RenderSetViewport(_sdl, &vp);
    _viewport = {0, 0, static_cast<float>(vp.w), static_cast<float>(vp.h)};
    _viewport.x = static_cast<float>(vp.x);
    _viewport.y = static_cast<float>(vp.y);
    SDL_SetRenderDrawColor(_sdl, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                           ToByte(clear.a));
    SDL_Rect all{0, 0, vp.w, vp.h};
    SDL_RenderFillRect(_sdl, &all);
}

void Renderer::EndFrame() {
    Evict();
    _stats.cachedTexts = _texts.size();
    _stats.cachedTextures = _textures.size();
}

void Renderer::Evict() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.image.expired() || _frame - it->second.lastUsed > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _bakes.begin(); it != _bakes.end();) {
        if (it->second.image.expired() || _frame - it->second.lastUsed > kEvictAfterFrames) {
            if (it->second.texture != nullptr)
                SDL_DestroyTexture(it->second.texture);
            it = _bakes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastUsed > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

const Renderer::CachedTexture* Renderer::TextureFor(const Image& image) {
    auto it = _textures.find(image.Id());
    if (it != _textures.end()) {
        if (it->second.version == image.Version()) {
            it->second.lastUsed = _frame;
            return &it->second;
        }
        SDL_DestroyTexture(it->second.texture);
        _textures.erase(it);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_sdl, image.Surface());
    if (texture == nullptr) {
        Log::Error(std::string("Renderer: could not create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The image is owned by shared pointers; remembering it weakly lets the texture go
    // when the image does.
    CachedTexture entry;
    entry.texture = texture;
    entry.image = image.weak_from_this();
    entry.version = image.Version();
    entry.lastUsed = _frame;
    entry.opaque = image.IsOpaque();
    ++_stats.texturesBuilt;
    return &_textures.emplace(image.Id(), entry).first->second;
}

std::size_t Renderer::BakeKeyHash::operator()(const BakeKey& k) const {
    std::uint64_t h = k.image * 0x9E3779B97F4A7C15ull ^ k.version;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, static_cast<int>(k.rgb), k.flip})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<std::size_t>(h);
}

SDL_Texture* Renderer::BakedFor(const Image& image, const BakeKey& key) {
    auto [it, fresh] = _bakes.try_emplace(key);
    CachedBake& bake = it->second;
    bake.lastUsed = _frame;
    if (fresh) {
        bake.image = image.weak_from_this();
        return nullptr;
    }
    if (bake.texture != nullptr)
        return bake.texture;
    SDL_Surface* source = image.Surface();
    SDL_Surface* baked =
        SDL_CreateRGBSurfaceWithFormat(0, key.dw, key.dh, 32, source->format->format);
    if (baked == nullptr)
        return nullptr;
    SDL_Rect src{key.sx, key.sy, key.sw, key.sh};
    SDL_Rect dst{0, 0, key.dw, key.dh};
    Uint8 r0 = 255, g0 = 255, b0 = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceColorMod(source, &r0, &g0, &b0);
    SDL_GetSurfaceBlendMode(source, &mode);
    SDL_SetSurfaceColorMod(source, static_cast<Uint8>(key.rgb >> 16),
                           static_cast<Uint8>(key.rgb >> 8), static_cast<Uint8>(key.rgb));
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    int failed = key.sw == key.dw && key.sh == key.dh ? SDL_BlitSurface(source, &src, baked, &dst)
                                                      : SDL_BlitScaled(source, &src, baked, &dst);
    SDL_SetSurfaceColorMod(source, r0, g0, b0);
    SDL_SetSurfaceBlendMode(source, mode);
    if (failed == 0 && key.flip != 0) {
        auto* rows = static_cast<std::uint8_t*>(baked->pixels);
        if ((key.flip & SDL_FLIP_HORIZONTAL) != 0) {
            for (int y = 0; y < key.dh; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(rows + y * baked->pitch);
                std::reverse(row, row + key.dw);
            }
        }
        if ((key.flip & SDL_FLIP_VERTICAL) != 0) {
            for (int y = 0; y < key.dh / 2; ++y) {
                std::swap_ranges(rows + y * baked->pitch, rows + y * baked->pitch + key.dw * 4,
                                 rows + (key.dh - 1 - y) * baked->pitch);
            }
        }
    }
    if (failed == 0)
        bake.texture = SDL_CreateTextureFromSurface(_sdl, baked);
    SDL_FreeSurface(baked);
    if (bake.texture != nullptr)
        ++_stats.texturesBuilt;
    return bake.texture;
}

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

void Renderer::DrawSprite(const SpriteDraw& d) {
    if (d.sprite == nullptr || !d.sprite->image || d.tint.a <= 0.0f)
        return;
    const CachedTexture* cached = TextureFor(*d.sprite->image);
    if (cached == nullptr)
        return;
    SDL_Texture* texture = cached->texture;
    Rect region = d.sprite->PixelRegion();
    Vector2 size = d.size.SqrLength() > 0 ? d.size : region.Size();
    SDL_Rect src = ToSdlRect(region);
    Vector2 pivot = d.pivot.x >= 0.0f ? d.pivot : d.sprite->pivot;
    Vector2 pivotPx{pivot.x * size.x, (1.0f - pivot.y) * size.y};
    if (d.flipX)
        pivotPx.x = size.x - pivotPx.x;
    if (d.flipY)
        pivotPx.y = size.y - pivotPx.y;
    SDL_FRect dst{d.position.x - pivotPx.x, d.position.y - pivotPx.y, size.x, size.y};
    // A turn keeps the sprite within its farthest corner's distance of the pivot.
    Vector2 corner{std::max(pivotPx.x, size.x - pivotPx.x),
                   std::max(pivotPx.y, size.y - pivotPx.y)};
    float reach = d.rotation != 0.0f ? corner.Length() : 0.0f;
    if (Culled(dst, reach, d.position)) {
        ++_stats.culled;
        return;
    }
    SDL_FPoint center{pivotPx.x, pivotPx.y};
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    Uint8 r = ToByte(d.tint.r), g = ToByte(d.tint.g), b = ToByte(d.tint.b);
    // The renderer draws at whole pixels of the truncated size.
    int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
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
        if (SDL_Texture* baked = BakedFor(*d.sprite->image, key)) {
            texture = baked;
            r = g = b = 255;
            flip = 0;
        }
    }
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, ToByte(d.tint.a));
    // Opaque art drawn plainly needs no blending: the software renderer's fastest path.
    bool plain = cached->opaque && d.blend == BlendMode::Alpha && d.tint.a >= 1.0f;
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : ToSdl(d.blend));
    if (texture != cached->texture) {
        SDL_RenderCopyF(_sdl, texture, nullptr, &dst);
    } else if (d.rotation == 0.0f && flip == 0) {
        SDL_RenderCopyF(_sdl, texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(_sdl, texture, &src, &dst, -d.rotation, &center,
                          static_cast<SDL_RendererFlip>(flip));
    }
    Count(texture, 2);
}

void Renderer::DrawMesh(const Mesh& mesh, const Image* image, BlendMode blend) {
    if (mesh.indices.empty())
        return;
    const CachedTexture* cached = image != nullptr ? TextureFor(*image) : nullptr;
    SDL_Texture* texture = cached != nullptr ? cached->texture : nullptr;
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(_sdl, ToSdl(blend));
    }
    std::vector<SDL_Vertex>& vertices = _vertices;
    vertices.clear();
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
        _geometryErrorLogged = true;
        Log::Error(std::string("Renderer: a mesh was refused: ") + SDL_GetError());
    }
    Count(texture, static_cast<int>(mesh.indices.size() / 3));
}

void Renderer::FillRect(const Rect& rect, Color color) {
    if (color.a <= 0.0f)
        return;
    // An opaque fill is a plain copy; blending it costs the software renderer ~5 ms a screen.
    SDL_SetRenderDrawBlendMode(_sdl, color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_sdl, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(_sdl, &r);
    Count(nullptr, 2);
}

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
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
    float y = 0.0f;
    for (const TextLine& line : layout.lines) {
        float offset = 0.0f;
        if (style.horizontal == HorizontalAlign::Center)
            offset = (layout.width - line.width) * 0.5f;
        if (style.horizontal == HorizontalAlign::Right)
            offset = layout.width - line.width;
        for (const TextPiece& piece : line.pieces) {
            if (piece.text.empty())
                continue;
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
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_sdl, target);
    SDL_FreeSurface(target);
    if (texture == nullptr)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++_stats.textsBuilt;
    auto [inserted, ok] = _texts.emplace(std::move(key), CachedText{texture, w, h, _frame});
    return &inserted->second;
}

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
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t->width),
                  static_cast<float>(t->height)};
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

void Renderer::Count(SDL_Texture* texture, int triangles) {
    ++_stats.drawCalls;
    _stats.triangles += triangles;
    if (texture != _boundTexture)
        ++_stats.textureSwitches;
    _boundTexture = texture;
}

Vector2 Renderer::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    TextLayout layout = LayoutText(text, style, wrapWidth, _fonts);
    return {layout.width, layout.height};
}

void Renderer::PushClip(const Rect& rect) {
    Rect clip = _clips.empty() ? rect : Intersect(_clips.back(), rect);
    _clips.push_back(clip);
    ApplyClip();
}

void Renderer::PopClip() {
    if (!_clips.empty())
        _clips.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_sdl, nullptr);
        return;
    }
    SDL_Rect r = ToSdlRect(_clips.back());
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as "no clip"; clip to a pixel outside instead.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(_sdl, &r);
}

ImagePtr Renderer::ReadPixels() {
    int w = static_cast<int>(_viewport.width);
    int h = static_cast<int>(_viewport.height);
    ImagePtr image = Image::Create(w, h, Color::Clear());
    if (!image)
        return nullptr;
    SDL_Surface* s = image->Surface();
    // SDL reads in output coordinates clipped to the viewport.
    SDL_Rect area{static_cast<int>(_viewport.x), static_cast<int>(_viewport.y), w, h};
    if (SDL_RenderReadPixels(_sdl, &area, s->format->format, s->pixels, s->pitch) != 0) {
        Log::Error(std::string("Renderer: could not read pixels: ") + SDL_GetError());
        return nullptr;
    }
    return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    ImagePtr image = ReadPixels();
    return image && image->SavePng(file);
}

}  // namespace engine
