// raster_size.h -- the pixel size an image file will be drawn at, worked out from its header
// before any pixels are allocated, so a file that declares an absurd size is refused instead
// of asking for gigabytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The largest side of any image: what every renderer we draw with accepts as a texture, and
// well above the display's own frame (1440 x 2960).
inline constexpr int kMaxImageSide = 4096;

struct DeclaredSize {
    double width = 0.0;
    double height = 0.0;
};

// The size of a PNG from its header; nothing when the bytes are not a PNG.
std::optional<DeclaredSize> PngDeclaredSize(std::span<const std::uint8_t> bytes);
// The size an SVG's root element declares in pixels (width and height, in px or an absolute
// unit, else its viewBox); nothing when it declares none.
std::optional<DeclaredSize> SvgDeclaredSize(std::string_view text);

struct RasterSize {
    int width = 0;
    int height = 0;
    std::string error;  // set when refused
};

// The size to rasterise at for a request of width x height (0 for one side keeps the aspect
// ratio, both 0 the declared size). Refused when it is empty or larger than kMaxImageSide.
RasterSize ChooseRasterSize(const DeclaredSize& declared, int width, int height);

}  // namespace engine
