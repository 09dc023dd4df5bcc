// blit_image.h -- a picture prepared for our own software blend loops: premultiplied alpha
// in the target surface's byte order, each row cut into runs so transparent texels cost
// nothing and opaque ones are a plain copy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

class BlitImage {
public:
    // A run of texels of one row that are not fully transparent.
    struct Run {
        std::uint16_t x = 0;
        std::uint16_t length = 0;
        bool opaque = false;  // every texel has alpha 255
    };

    // From an RGBA32 surface (what images, bakes and texts are), for a target whose red,
    // green and blue sit in bytes `r`, `g`, `b` of a pixel and alpha (or nothing) in byte 3.
    // Null when the surface is of another format or larger than a run can say.
    static std::unique_ptr<BlitImage> Make(const SDL_Surface& source, int r, int g, int b);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::uint32_t* Row(int y) const {
        return _pixels.data() + static_cast<std::size_t>(y) * _width;
    }
    const Run* RunsBegin(int y) const {
        return _runs.data() + _rowStart[static_cast<std::size_t>(y)];
    }
    const Run* RunsEnd(int y) const {
        return _runs.data() + _rowStart[static_cast<std::size_t>(y) + 1];
    }
    // True when turning the picture about its centre changes no texel by more than a few
    // steps (a round glow): such a sprite may be drawn unturned.
    // Checked on first asking (most pictures are never turned).
    bool LooksTheSameTurned() const;

private:
    BlitImage() = default;
    bool CheckTurnInvariant() const;

    int _width = 0;
    int _height = 0;
    std::vector<std::uint32_t> _pixels;  // premultiplied, alpha in byte 3
    std::vector<Run> _runs;
    std::vector<std::uint32_t> _rowStart;  // index of each row's first run; one more than rows
    mutable int _turnInvariant = -1;       // not yet checked
};

}  // namespace engine
