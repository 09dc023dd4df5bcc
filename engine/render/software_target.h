// software_target.h -- our own blend loops straight into the surface SDL's software renderer
// draws on. SDL blends texel by texel with its generic blitters; these copy opaque runs,
// skip transparent ones and blend the rest four texels at a time. Results equal SDL's within
// a step or two of 255.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/blit_image.h"

struct SDL_Surface;

namespace engine {

// Per-channel multipliers of a draw, 0..255 (tint and alpha).
struct BlitTint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool Plain() const { return (r & g & b & a) == 255; }
};

enum class BlitBlend { Over, Add };

// Where a sprite's picture lands: an affine map from the target's pixels back into the
// picture, for turned, scaled and flipped draws.
struct BlitTransform {
    float x = 0, y = 0, width = 0, height = 0;  // the unturned destination rect, target pixels
    float degrees = 0;                          // clockwise on screen
    float centerX = 0, centerY = 0;             // turning point, from the rect's corner
    bool flipX = false, flipY = false;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the picture's region
};

class SoftwareTarget {
public:
    // Null when the surface's pixels are not 8-bit red, green and blue with alpha (or
    // nothing) in the fourth byte, or must be locked: SDL then draws everything itself.
    static std::unique_ptr<SoftwareTarget> For(SDL_Surface* surface);

    // Byte positions of red, green and blue, for BlitImage::Make.
    int RedByte() const { return _r; }
    int GreenByte() const { return _g; }
    int BlueByte() const { return _b; }
    SDL_Surface* Surface() const { return _surface; }

    // Later draws stay inside `clip` (target pixels); an empty clip draws nothing.
    void SetClip(int x, int y, int w, int h);

    // The region's top-left texel lands on (x, y): a 1:1 draw.
    void Blit(const BlitImage& image, int srcX, int srcY, int srcW, int srcH, int x, int y,
              BlitTint tint, BlitBlend blend);
    // Any other draw, sampled at each target pixel's centre (nearest texel, or linear).
    void BlitTransformed(const BlitImage& image, const BlitTransform& t, BlitTint tint,
                         BlitBlend blend, bool linear);

private:
    explicit SoftwareTarget(SDL_Surface* surface, int r, int g, int b);
    void BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, bool opaque, BlitTint tint,
                   BlitBlend blend) const;

    SDL_Surface* _surface;
    int _r, _g, _b;
    int _clipX0 = 0, _clipY0 = 0, _clipX1 = 0, _clipY1 = 0;  // half-open
    std::uint32_t _tintScale[4] = {};                        // per byte of a texel, 0..255
};

}  // namespace engine
