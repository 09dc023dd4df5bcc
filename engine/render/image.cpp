// image.cpp -- loading, creating and saving images through SDL_image.
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/raster_size.h"

namespace engine {

namespace {

// Wraps SDL surfaces as images, all held in one RGBA format with alpha blending on. Files are read
// whole into memory, their declared size is checked, and only then are they decoded as PNG or SVG.
// Loaded and created pictures alike pass through Adopt, which takes over the surface and brings it
// to the common format. Decode reports failure in its result, and Load adds the logging.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;
// Atomic, so images constructed on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextImageId{1};

Uint8 ToByte(float v) {
    // Adding 0.5 rounds to nearest instead of cutting down: 0.5 becomes 128.
    return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

bool Image::IsVectorFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

Image::Image(SDL_Surface* surface) : _surface(surface), _id(g_nextImageId++) {}

Image::~Image() {
    SDL_FreeSurface(_surface);
}

std::shared_ptr<Image> Image::AdoptSurface(SDL_Surface* surface) {
    if (surface == nullptr)
        return nullptr;
    std::shared_ptr<Image> image = Adopt(surface);
    if (!image)
        Log::Error(std::string("Image: could not convert pixels: ") + SDL_GetError());
    return image;
}

// Owns the surface from the call on: when a conversion is needed the source is freed whether or
// not it succeeds, so callers must not touch it afterwards. A null result leaves the reason in
// SDL_GetError.
std::shared_ptr<Image> Image::Adopt(SDL_Surface* surface) {
    if (surface->format->format != kPixelFormat) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kPixelFormat, 0);
        SDL_FreeSurface(surface);
        if (converted == nullptr)
            return nullptr;
        surface = converted;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return std::shared_ptr<Image>(new Image(surface));
}

std::shared_ptr<Image> Image::Load(const std::filesystem::path& file, int width, int height,
                                   float scale) {
    Decoded decoded = Decode(file, width, height, scale);
    if (!decoded.image)
        Log::Error(decoded.error);
    return decoded.image;
}

Image::Decoded Image::Decode(const std::filesystem::path& file, int width, int height,
                             float scale) {
    auto refuse = [&file](const std::string& why) -> Decoded {
        return {nullptr, "Image: could not load '" + file.string() + "': " + why};
    };
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return refuse("cannot open the file (check the path)");
    std::vector<std::uint8_t> bytes;
    char chunk[1 << 14];
    // The last, short read sets the fail state yet still delivers bytes, which gcount reveals;
    // without that test the file's tail would be lost.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        // Checked while reading, so an oversized file is given up at most one chunk past the
        // limit.
        if (bytes.size() > kMaxImageFileBytes)
            return refuse("the file is larger than " + std::to_string(kMaxImageFileBytes >> 20) +
                          " MB");
    }
    // The raster size is settled from the header first: the decoders allocate whatever a
    // file declares.
    SDL_Surface* surface = nullptr;
    // PNGs are recognised by their bytes whatever the file is called, while SVGs go by extension.
    // The requested width, height and scale have no effect on a PNG.
    if (std::optional<DeclaredSize> png = PngDeclaredSize(bytes)) {
        RasterSize size = ChooseRasterSize(*png, 0, 0);
        if (!size.error.empty())
            return refuse(size.error);
        // The stream reads straight from `bytes`, which must stay alive until decoding is done.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        surface = IMG_LoadPNG_RW(rw);
        SDL_RWclose(rw);
    } else if (IsVectorFile(file)) {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::optional<DeclaredSize> declared = SvgDeclaredSize(text);
        if (!declared)
            return refuse("the SVG declares no size (width and height, or a viewBox)");
        RasterSize size = ChooseRasterSize(*declared, width, height);
        if (!size.error.empty())
            return refuse(size.error);
        // Scaling happens after the size was chosen, so the side limit has to be tested again. The
        // lower bound keeps tiny results drawable: 10 pixels at 0.04 would round to 0 and become
        // 1.
        if (scale > 0.0f && scale != 1.0f) {
            size.width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
            size.height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
            if (size.width > kMaxImageSide || size.height > kMaxImageSide)
                return refuse("the scaled picture is larger than " + std::to_string(kMaxImageSide) +
                              " pixels a side");
        }
        // Both sides given: the picture is fitted inside them whatever its parser makes of it.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        surface = IMG_LoadSizedSVG_RW(rw, size.width, size.height);
        SDL_RWclose(rw);
    } else {
        return refuse("not a PNG or an SVG");
    }
    if (surface == nullptr)
        return refuse(std::string(SDL_GetError()) +
                      " (the file is damaged or not a PNG or an SVG)");
    // Adopt rather than AdoptSurface, so the failure is returned to the caller instead of being
    // logged here and again in Load.
    std::shared_ptr<Image> image = Adopt(surface);
    if (!image)
        return refuse(std::string("could not convert pixels: ") + SDL_GetError());
    return {std::move(image), {}};
}

std::shared_ptr<Image> Image::Create(int width, int height, Color fill) {
    // Sides below 1 are raised to 1, so a request for 0 by 0 gives a single pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1),
                                                          std::max(height, 1), 32, kPixelFormat);
    if (surface == nullptr)
        return nullptr;
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, ToByte(fill.r), ToByte(fill.g), ToByte(fill.b),
                             ToByte(fill.a)));
    return AdoptSurface(surface);
}

int Image::Width() const {
    return _surface->w;
}
int Image::Height() const {
    return _surface->h;
}

Color Image::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h)
        return Color::Clear();
    // Rows are stepped in bytes by pitch, which may exceed four times the width because of
    // padding; only then is the row read as 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
    Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, _surface->format, &r, &g, &b, &a);
    return Color::FromBytes(r, g, b, a);
}

void Image::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h)
        return;
    auto* row = static_cast<Uint8*>(_surface->pixels) + y * _surface->pitch;
    reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(
        _surface->format, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    // Counts each write inside the picture, even one that stores the same colour; writes outside
    // return earlier and leave it alone.
    ++_version;
}

// Scans the pixels afresh on each call and stops at the first one that is not fully opaque, so an
// opaque picture costs a full pass.
bool Image::IsOpaque() const {
    for (int y = 0; y < _surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
        for (int x = 0; x < _surface->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], _surface->format, &r, &g, &b, &a);
            if (a != 255)
                return false;
        }
    }
    return true;
}

bool Image::SavePng(const std::filesystem::path& file) const {
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(_surface, file.string().c_str()) != 0) {
        Log::Error("Image: could not write '" + file.string() + "': " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
