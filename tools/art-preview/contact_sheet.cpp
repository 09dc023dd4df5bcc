// contact_sheet.cpp -- software-rendered contact sheet (no window or video driver needed).
#include "tools/art-preview/contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace art_preview {
namespace {

constexpr int kPadding = 10;
// Holds two caption lines, drawn 2 and 17 pixels below the cell.
constexpr int kCaptionHeight = 34;
constexpr int kSectionHeight = 40;
constexpr int kTitleHeight = 56;
constexpr int kCheckerSize = 16;
constexpr SDL_Color kSheetColour{38, 40, 52, 255};
constexpr SDL_Color kCheckerA{86, 90, 108, 255};
constexpr SDL_Color kCheckerB{98, 102, 120, 255};
constexpr SDL_Color kTextColour{236, 236, 244, 255};
constexpr SDL_Color kDetailColour{170, 172, 190, 255};
constexpr SDL_Color kSectionColour{255, 205, 90, 255};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// The SVG text of each asset, read once; the rasteriser needs it again for every size.
class SvgCache {
public:
    explicit SvgCache(std::filesystem::path dir) : _dir(std::move(dir)) {}

    // Returns null for a missing file and for an empty one. Both are cached as an empty string, so
    // a bad name is looked up on disk once. The pointer stays valid while the cache lives, since
    // inserting into a std::map does not move its other elements.
    const std::string* Source(const std::string& asset) {
        auto it = _sources.find(asset);
        if (it == _sources.end()) {
            std::ifstream in(_dir / (asset + ".svg"), std::ios::binary);
            std::string text;
            if (in) {
                std::ostringstream buffer;
                buffer << in.rdbuf();
                text = buffer.str();
            }
            it = _sources.emplace(asset, std::move(text)).first;
        }
        return it->second.empty() ? nullptr : &it->second;
    }

    // The sprite's own size in reference pixels (its width/height attributes).
    bool NaturalSize(const std::string& asset, int& w, int& h) {
        // Zero for both sizes makes Rasterise take the unsized load, which renders at the SVG's
        // own size. On failure w and h are left as they were.
        SurfacePtr s = Rasterise(asset, 0, 0);
        if (!s) {
            return false;
        }
        w = s->w;
        h = s->h;
        return true;
    }

    SurfacePtr Rasterise(const std::string& asset, int w, int h) {
        const std::string* src = Source(asset);
        if (src == nullptr) {
            return nullptr;
        }
        // Reads straight from the cached text without copying it, so the string has to stay in
        // place until the close below.
        SDL_RWops* rw = SDL_RWFromConstMem(src->data(), static_cast<int>(src->size()));
        SDL_Surface* s = (w > 0 || h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
        // Neither loader closes the stream (IMG_Load_RW is told not to by its 0), so this one
        // close serves both, also when loading failed.
        SDL_RWclose(rw);
        return SurfacePtr(s);
    }

private:
    std::filesystem::path _dir;
    std::map<std::string, std::string> _sources;
};

void Fill(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &rect);
}

void DrawChecker(SDL_Renderer* r, const SDL_Rect& area) {
    for (int y = 0; y < area.h; y += kCheckerSize) {
        for (int x = 0; x < area.w; x += kCheckerSize) {
            // The parity of tile column plus tile row alternates the colours in both directions.
            // The squares at the right and bottom are cut to the area: in a 200 pixel cell the
            // last one starts at 192 and is 8 wide.
            const bool odd = ((x / kCheckerSize) + (y / kCheckerSize)) % 2 != 0;
            SDL_Rect square{area.x + x, area.y + y, std::min(kCheckerSize, area.w - x),
                            std::min(kCheckerSize, area.h - y)};
            Fill(r, square, odd ? kCheckerB : kCheckerA);
        }
    }
}

void DrawText(SDL_Renderer* r, TTF_Font* font, const std::string& text, int x, int y, int maxWidth,
              SDL_Color colour) {
    // A null font is accepted, which lets the sheet be drawn without captions when the font could
    // not be opened.
    if (font == nullptr || text.empty()) {
        return;
    }
    SurfacePtr s(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!s) {
        return;
    }
    TexturePtr t(SDL_CreateTextureFromSurface(r, s.get()));
    // Long names are clipped rather than shrunk so every caption keeps one size.
    SDL_Rect src{0, 0, std::min(s->w, maxWidth), s->h};
    // Source and target have the same size, so the text is copied unscaled and its right end is
    // cut off at maxWidth.
    SDL_Rect dst{x, y, src.w, s->h};
    SDL_RenderCopy(r, t.get(), &src, &dst);
}

void DrawMissing(SDL_Renderer* r, const SDL_Rect& area) {
    SDL_SetRenderDrawColor(r, 230, 40, 40, 255);
    SDL_RenderDrawLine(r, area.x, area.y, area.x + area.w, area.y + area.h);
    SDL_RenderDrawLine(r, area.x + area.w, area.y, area.x, area.y + area.h);
}

// Draws a composite scaled to fit `area`, every layer with the same scale so relative sizes
// are true.
void DrawComposite(SDL_Renderer* r, SvgCache& cache, const Composite& c, const SDL_Rect& area,
                   std::vector<std::string>& problems) {
    // The tighter axis decides: a 400 x 200 canvas in a 200 pixel cell gives min(0.5, 1.0) = 0.5.
    // Width and height must not be zero; ParseComposites refuses such sizes, and main.cpp sets 1 x
    // 1 for a sprite it cannot measure.
    const float fit = std::min(area.w / c.width, area.h / c.height);
    const float cx = area.x + area.w * 0.5f;
    const float cy = area.y + area.h * 0.5f;
    // The clip is the cell itself, so a large or far offset layer cannot paint over neighbouring
    // cells or captions. It is lifted after the loop, because it would otherwise cut off what is
    // drawn next.
    SDL_RenderSetClipRect(r, &area);
    for (const CompositeLayer& layer : c.layers) {
        int w = 0;
        int h = 0;
        if (!cache.NaturalSize(layer.asset, w, h)) {
            problems.push_back(c.name + ": cannot load '" + layer.asset + ".svg'");
            DrawMissing(r, area);
            continue;
        }
        const float k = fit * layer.scale;
        // At least one pixel per side: if both rounded to 0, Rasterise would take that as a
        // request for the natural size and a tiny layer would come out large.
        const int sw = std::max(1, static_cast<int>(std::lround(w * k)));
        const int sh = std::max(1, static_cast<int>(std::lround(h * k)));
        // Rasterised again at the final size instead of stretching the natural-size image, which
        // keeps edges sharp at any zoom.
        SurfacePtr s = cache.Rasterise(layer.asset, sw, sh);
        if (!s) {
            DrawMissing(r, area);
            continue;
        }
        TexturePtr t(SDL_CreateTextureFromSurface(r, s.get()));
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        if (layer.tint) {
            // Splits 0xRRGGBB into its bytes: 0xff8000 becomes 255, 128, 0. The modulation
            // multiplies, so white areas take the tint and black ones stay black.
            SDL_SetTextureColorMod(t.get(), (*layer.tint >> 16) & 0xff, (*layer.tint >> 8) & 0xff,
                                   *layer.tint & 0xff);
        }
        // Offsets follow the canvas scale but not the layer's own scale, so resizing a layer
        // leaves its centre in place. With cx = 110, fit = 0.5, offsetX = 40 and a raster 60 wide,
        // x is 110 + 20 - 30 = 100. The size comes from the raster, so the copy is not stretched.
        SDL_Rect dst{static_cast<int>(std::lround(cx + layer.offsetX * fit - s->w * 0.5f)),
                     static_cast<int>(std::lround(cy + layer.offsetY * fit - s->h * 0.5f)), s->w,
                     s->h};
        SDL_RenderCopy(r, t.get(), nullptr, &dst);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace

bool RenderContactSheet(const std::filesystem::path& artDir, const std::vector<SheetEntry>& entries,
                        const SheetOptions& options, const std::filesystem::path& out,
                        std::vector<std::string>& problems) {
    const int columns = std::max(1, options.columns);
    const int pitchX = options.cell + kPadding;
    const int pitchY = options.cell + kCaptionHeight + kPadding;

    // First pass: where every entry goes, with a heading row wherever the section changes.
    struct Placed {
        // Points into the caller's vector, which must not change while the sheet is drawn.
        const SheetEntry* entry;
        int x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> headings;
    int y = kTitleHeight;
    int column = columns;  // forces a new row before the first entry
    std::string section;
    bool first = true;
    for (const SheetEntry& e : entries) {
        // Compared with the previous entry only, so entries must arrive grouped by section; a
        // section that comes back later gets a second heading.
        if (first || e.section != section) {
            if (!first) {
                // Until here y is the top of the last row, so a new section first has to step past
                // that row.
                y += pitchY;
            }
            headings.emplace_back(e.section, y);
            y += kSectionHeight;
            section = e.section;
            column = 0;
            first = false;
        } else if (column == columns) {
            y += pitchY;
            column = 0;
        }
        placed.push_back({&e, kPadding + column * pitchX, y});
        ++column;
    }
    const int width = kPadding + columns * pitchX;
    // y is still the top of the last row, hence one more pitch. With 200 pixel cells, 8 columns
    // and 9 entries in one section, the heading is at 56, the rows at 96 and 340, and the height
    // is 340 + 244 + 10 = 594.
    const int height = y + (entries.empty() ? 0 : pitchY) + kPadding;

    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        problems.push_back(std::string("cannot create the sheet surface: ") + SDL_GetError());
        return false;
    }
    // Declared after the sheet and therefore destroyed before it, as the renderer draws into that
    // surface's memory.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateSoftwareRenderer(sheet.get()));
    if (!renderer) {
        problems.push_back(std::string("cannot create the software renderer: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = renderer.get();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Fill(r, SDL_Rect{0, 0, width, height}, kSheetColour);

    // Both fonts are closed when this function returns, which has to happen before the caller's
    // TTF_Quit.
    std::unique_ptr<TTF_Font, FontDeleter> font(TTF_OpenFont(options.fontPath.c_str(), 13));
    std::unique_ptr<TTF_Font, FontDeleter> big(TTF_OpenFont(options.fontPath.c_str(), 24));
    if (!font || !big) {
        problems.push_back("no caption font at '" + options.fontPath.string() +
                           "': captions left out");
    }
    DrawText(r, big.get(), options.title, kPadding, 14, width, kTextColour);
    for (const auto& [name, top] : headings) {
        DrawText(r, big.get(), name, kPadding, top + 6, width, kSectionColour);
    }

    // One cache for the whole sheet, so an asset used by several composites is read from disk
    // once.
    SvgCache cache(artDir);
    for (const Placed& p : placed) {
        const SDL_Rect area{p.x, p.y, options.cell, options.cell};
        DrawChecker(r, area);
        DrawComposite(r, cache, p.entry->composite, area, problems);
        DrawText(r, font.get(), p.entry->label, p.x, p.y + options.cell + 2, options.cell,
                 kTextColour);
        std::string detail = p.entry->detail;
        int w = 0;
        int h = 0;
        // Fills in the natural size, such as "64 x 48", for a single sprite without its own detail
        // text. A sprite that cannot be loaded keeps an empty second line.
        if (detail.empty() && p.entry->composite.layers.size() == 1 &&
            cache.NaturalSize(p.entry->composite.layers[0].asset, w, h)) {
            detail = std::to_string(w) + " x " + std::to_string(h);
        }
        DrawText(r, font.get(), detail, p.x, p.y + options.cell + 17, options.cell, kDetailColour);
    }
    // SDL may queue draw calls; presenting flushes them into the surface, so this must come before
    // the PNG is saved.
    SDL_RenderPresent(r);
    if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
        problems.push_back("cannot write '" + out.string() + "': " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace art_preview
