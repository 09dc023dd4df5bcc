// image.h -- pixels in memory (RGBA, 8 bits a channel), loaded from PNG or SVG.
// An image knows nothing of renderers; each renderer keeps its own texture for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

// Larger files are refused unread (the largest art is a few hundred kilobytes).
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{64} << 20;

class Image : public std::enable_shared_from_this<Image> {
public:
    // Loads a PNG or an SVG file. SVGs are rasterised at width x height pixels (0 for
    // one side keeps the aspect ratio, both 0 uses the file's own size), times `scale`;
    // PNGs ignore both. Logs and returns nullptr when the file is missing or unreadable,
    // and when it would be larger than kMaxImageSide (raster_size.h) a side.
    static std::shared_ptr<Image> Load(const std::filesystem::path& file, int width = 0,
                                       int height = 0, float scale = 1.0f);
    // The same without logging, for worker threads: the image, or null and why.
    struct Decoded {
        std::shared_ptr<Image> image;
        std::string error;
    };
    static Decoded Decode(const std::filesystem::path& file, int width = 0, int height = 0,
                          float scale = 1.0f);
    static bool IsVectorFile(const std::filesystem::path& file);
    // A blank image of one colour (solid sprites, tests).
    static std::shared_ptr<Image> Create(int width, int height, Color fill = Color::White());
    // Takes ownership of an SDL surface (converted to RGBA); nullptr gives nullptr.
    static std::shared_ptr<Image> AdoptSurface(SDL_Surface* surface);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const;
    int Height() const;
    // Unique for the process' lifetime, so caches never confuse a new image with a freed one.
    std::uint64_t Id() const { return _id; }

    Color PixelAt(int x, int y) const;  // (0, 0) is the top-left pixel
    void SetPixel(int x, int y, Color color);
    // Changes with every pixel write, so renderers know to upload the image again.
    std::uint64_t Version() const { return _version; }
    // True when every pixel has alpha 255 (drawn without blending when untinted).
    bool IsOpaque() const;
    // Writes a PNG; creates the folder. Logs and returns false on failure.
    bool SavePng(const std::filesystem::path& file) const;

    // For the SDL backends only.
    SDL_Surface* Surface() const { return _surface; }

private:
    explicit Image(SDL_Surface* surface);
    // Takes the surface (converted to RGBA); null when it cannot be converted.
    static std::shared_ptr<Image> Adopt(SDL_Surface* surface);
    SDL_Surface* _surface;
    std::uint64_t _id;
    std::uint64_t _version = 0;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
