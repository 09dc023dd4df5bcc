// blit_image.cpp -- premultiplying, cutting rows into runs, the turn check.
#include "engine/render/blit_image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Opaque stretches shorter than this stay inside a blended run: a copy call per few texels
// costs more than blending them.
constexpr int kMinOpaqueRun = 8;
// Transparent gaps shorter than this inside a row are blended through.
constexpr int kMinGap = 8;
// Beyond what a one-texel shift changes, a texel of a turned copy may differ from the
// picture's by this much (of 255) for the picture to count as looking the same turned.
constexpr int kTurnTolerance = 16;

std::uint8_t Premultiply(std::uint8_t c, std::uint8_t a) {
    unsigned t = static_cast<unsigned>(c) * a + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace

std::unique_ptr<BlitImage> BlitImage::Make(const SDL_Surface& source, int r, int g, int b) {
    if (source.format == nullptr || source.format->format != SDL_PIXELFORMAT_RGBA32 ||
        source.w <= 0 || source.h <= 0 || source.w > 0xFFFF)
        return nullptr;
    auto image = std::unique_ptr<BlitImage>(new BlitImage());
    image->_width = source.w;
    image->_height = source.h;
    image->_pixels.resize(static_cast<std::size_t>(source.w) * source.h);
    image->_rowStart.reserve(static_cast<std::size_t>(source.h) + 1);
    for (int y = 0; y < source.h; ++y) {
        const auto* in = static_cast<const std::uint8_t*>(source.pixels) + y * source.pitch;
        std::uint32_t* out = image->_pixels.data() + static_cast<std::size_t>(y) * source.w;
        image->_rowStart.push_back(static_cast<std::uint32_t>(image->_runs.size()));
        Run run;
        bool open = false;
        int opaqueFrom = -1;  // start of the opaque stretch the open run ends with
        auto close = [&](int end) {
            run.length = static_cast<std::uint16_t>(end - run.x);
            image->_runs.push_back(run);
            open = false;
        };
        for (int x = 0; x < source.w; ++x) {
            const std::uint8_t* p = in + x * 4;
            std::uint8_t a = p[3];
            std::uint32_t texel = 0;
            if (a != 0) {
                texel = (static_cast<std::uint32_t>(Premultiply(p[0], a)) << (8 * r)) |
                        (static_cast<std::uint32_t>(Premultiply(p[1], a)) << (8 * g)) |
                        (static_cast<std::uint32_t>(Premultiply(p[2], a)) << (8 * b)) |
                        (static_cast<std::uint32_t>(a) << 24);
            }
            out[x] = texel;
            if (a == 0) {
                if (open)
                    close(x);
                opaqueFrom = -1;
                continue;
            }
            if (!open) {
                run = Run{static_cast<std::uint16_t>(x), 0, a == 255};
                open = true;
                opaqueFrom = a == 255 ? x : -1;
                continue;
            }
            if (a == 255) {
                if (opaqueFrom < 0)
                    opaqueFrom = x;
                // A long enough opaque stretch after blended texels becomes its own run.
                if (!run.opaque && x - opaqueFrom + 1 == kMinOpaqueRun && opaqueFrom > run.x) {
                    close(opaqueFrom);
                    run = Run{static_cast<std::uint16_t>(opaqueFrom), 0, true};
                    open = true;
                }
            } else {
                opaqueFrom = -1;
                if (run.opaque) {
                    close(x);
                    run = Run{static_cast<std::uint16_t>(x), 0, false};
                    open = true;
                }
            }
        }
        if (open)
            close(source.w);
        // Runs a few transparent texels apart are blended as one (blending nothing leaves the
        // target as it was): a text's glyph strokes would each be a run of their own.
        std::vector<Run>& runs = image->_runs;
        std::size_t kept = image->_rowStart.back();
        for (std::size_t i = kept + 1; i < runs.size(); ++i) {
            Run& last = runs[kept];
            const int gap = runs[i].x - (last.x + last.length);
            if (gap > 0 && gap < kMinGap) {
                last.length = static_cast<std::uint16_t>(runs[i].x + runs[i].length - last.x);
                last.opaque = false;
            } else {
                runs[++kept] = runs[i];
            }
        }
        if (runs.size() > image->_rowStart.back())
            runs.resize(kept + 1);
    }
    image->_rowStart.push_back(static_cast<std::uint32_t>(image->_runs.size()));
    return image;
}

bool BlitImage::LooksTheSameTurned() const {
    if (_turnInvariant < 0)
        _turnInvariant = CheckTurnInvariant() ? 1 : 0;
    return _turnInvariant == 1;
}

bool BlitImage::CheckTurnInvariant() const {
    if (_width != _height || _width < 4)
        return false;
    auto channel = [this](int x, int y, int k) {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return 0;
        return static_cast<int>((Row(y)[x] >> (8 * k)) & 0xFF);
    };
    // How much a one-texel shift changes each texel: what nearest sampling of any turn
    // moves anyway.
    std::vector<std::uint8_t> slack(_pixels.size());
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            int most = 0;
            for (int k = 0; k < 4; ++k)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        most =
                            std::max(most, std::abs(channel(x, y, k) - channel(x + dx, y + dy, k)));
            slack[static_cast<std::size_t>(y) * _width + x] = static_cast<std::uint8_t>(most);
        }
    const double c = 0.5 * _width;
    for (double degrees : {30.0, 45.0, 90.0, 135.0}) {
        const double cs = std::cos(degrees * M_PI / 180.0), sn = std::sin(degrees * M_PI / 180.0);
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const double dx = x + 0.5 - c, dy = y + 0.5 - c;
                const int sx = static_cast<int>(std::floor(c + dx * cs - dy * sn));
                const int sy = static_cast<int>(std::floor(c + dx * sn + dy * cs));
                const int allowed =
                    slack[static_cast<std::size_t>(y) * _width + x] + kTurnTolerance;
                for (int k = 0; k < 4; ++k)
                    if (std::abs(channel(x, y, k) - channel(sx, sy, k)) > allowed)
                        return false;
            }
        }
    }
    return true;
}

}  // namespace engine
