// software_target.cpp -- premultiplied "over" and additive blends, 1:1 and transformed.
#include "engine/render/software_target.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Blends premultiplied 32-bit pictures straight into the pixels of an SDL surface. For() accepts
// only surfaces whose layout the loops can handle; the clip then bounds both ways of drawing. Blit
// copies 1:1, run by run, through BlendSpan, while BlitTransformed walks target rows and samples
// the picture backwards for scaling, turning and flipping. Both first store the tint in
// `_tintScale`, which the blend loops read. The AVX2, SSE2 and scalar loops use the same rounding,
// each taking over the pixels the wider one left.
#define BB_BLEND_AVX2 1
#endif

namespace engine {

namespace {

// round(x / 255) for x in 0..65025, exactly.
inline std::uint32_t Div255(std::uint32_t x) {
    // Adding x >> 8 corrects a division by 256 to one by 255: for 255 * 128 = 32640, 32768 + 128 =
    // 32896, and >> 8 gives 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Premultiplied "over": d = s + d * (255 - s.a) / 255 on every byte.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t inv = 255 - (s >> 24);
    // Two bytes are handled per word, each in a 16-bit lane: 255 * 255 plus both rounding terms is
    // 65407, so no lane carries into the next. The final sum cannot overflow a byte either, as
    // long as no colour byte of `s` exceeds its alpha.
    std::uint32_t rb = (d & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return s + rb + ag;
}

// d + s on the colour bytes, saturating; the target's alpha stays.
inline std::uint32_t Add(std::uint32_t s, std::uint32_t d) {
    std::uint32_t out = d & 0xFF000000u;
    for (int k = 0; k < 24; k += 8) {
        std::uint32_t c = ((d >> k) & 0xFF) + ((s >> k) & 0xFF);
        out |= std::min<std::uint32_t>(c, 255) << k;
    }
    return out;
}

// floor and ceil without a call into libm (the baseline x86-64 has no rounding instruction).
inline int FloorInt(double v) {
    // The cast truncates towards zero, so negative fractions need the step down: -0.5 becomes 0,
    // then -1.
    int i = static_cast<int>(v);
    return i - (static_cast<double>(i) > v ? 1 : 0);
}
inline int CeilInt(double v) {
    int i = static_cast<int>(v);
    return i + (static_cast<double>(i) < v ? 1 : 0);
}

// Multiplies each byte by its own factor, `m[0]` for the lowest. As no colour factor exceeds the
// alpha factor, a premultiplied texel stays premultiplied, which Over relies on.
inline std::uint32_t Scale(std::uint32_t s, const std::uint32_t m[4]) {
    return Div255((s & 0xFF) * m[0]) | (Div255(((s >> 8) & 0xFF) * m[1]) << 8) |
           (Div255(((s >> 16) & 0xFF) * m[2]) << 16) | (Div255((s >> 24) * m[3]) << 24);
}

#if defined(__SSE2__)
// Div255 on eight lanes. The largest sum, 65407, fits only an unsigned 16-bit lane, hence the
// logical shifts.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two texels in 16-bit lanes: d * (255 - s.a) / 255 + s.
inline __m128i Over16(__m128i s, __m128i d) {
    // 0xFF picks lane 3 for all four lanes, spreading each texel's alpha over its bytes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, inv)));
}
#endif

#if defined(BB_BLEND_AVX2)
// The target attribute lets this function use AVX2 while the rest of the file keeps the baseline
// instruction set. Such functions may run only after HasAvx2() has returned true.
inline __attribute__((target("avx2"))) __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

inline __attribute__((target("avx2"))) __m256i Over16x4(__m256i s, __m256i d) {
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(s, Div255x16(_mm256_mullo_epi16(d, inv)));
}

inline __attribute__((target("avx2"))) __m256i Multipliers(const std::uint32_t m4[4]) {
    const auto m0 = static_cast<short>(m4[0]), m1 = static_cast<short>(m4[1]),
               m2 = static_cast<short>(m4[2]), m3 = static_cast<short>(m4[3]);
    // The arguments run from the highest lane down, so `m0` meets the lowest byte of each texel.
    return _mm256_set_epi16(m3, m2, m1, m0, m3, m2, m1, m0, m3, m2, m1, m0, m3, m2, m1, m0);
}

// Eight texels `s` onto eight target pixels `d`.
inline __attribute__((target("avx2"))) __m256i Blend8(__m256i s, __m256i d, bool plain, __m256i m,
                                                      bool add) {
    // Unpacking and packing both work within each 128-bit half, so the texels come back in their
    // original order. For additive blending the mask clears the source alpha, which leaves the
    // target's alpha as it was.
    const __m256i zero = _mm256_setzero_si256();
    __m256i sl = _mm256_unpacklo_epi8(s, zero), sh = _mm256_unpackhi_epi8(s, zero);
    if (!plain) {
        sl = Div255x16(_mm256_mullo_epi16(sl, m));
        sh = Div255x16(_mm256_mullo_epi16(sh, m));
    }
    if (!add) {
        return _mm256_packus_epi16(Over16x4(sl, _mm256_unpacklo_epi8(d, zero)),
                                   Over16x4(sh, _mm256_unpackhi_epi8(d, zero)));
    }
    return _mm256_adds_epu8(
        d, _mm256_and_si256(_mm256_packus_epi16(sl, sh), _mm256_set1_epi32(0x00FFFFFF)));
}

// Eight texels at a time where the processor can; returns how many it did.
__attribute__((target("avx2"))) int BlendAvx2(std::uint32_t* dst, const std::uint32_t* src, int n,
                                              bool plain, const std::uint32_t m4[4], bool add) {
    const __m256i m = Multipliers(m4);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend8(s, d, plain, m, add));
    }
    return i;
}

// Nearest texels along a target row, 16.16 fixed point, eight at a time; returns how many
// it did. `texels` is the region's top-left texel; coordinates are clamped to the region.
struct FixedWalk {
    std::int32_t u, v, du, dv;
};
// `stride` counts texels, not bytes, as the gather scales its indices by 4. Each block computes
// its start from `i` rather than adding up steps, and clamping keeps every gathered index inside
// the region. The caller must draw the remaining n % 8 pixels.
__attribute__((target("avx2"))) int SampleBlendAvx2(std::uint32_t* dst, const std::uint32_t* texels,
                                                    int stride, int w, int h, int n, FixedWalk f,
                                                    bool plain, const std::uint32_t m4[4],
                                                    bool add) {
    const __m256i m = Multipliers(m4);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepU = _mm256_mullo_epi32(lane, _mm256_set1_epi32(f.du));
    const __m256i stepV = _mm256_mullo_epi32(lane, _mm256_set1_epi32(f.dv));
    const __m256i maxX = _mm256_set1_epi32(w - 1), maxY = _mm256_set1_epi32(h - 1);
    const __m256i zero = _mm256_setzero_si256(), pitch = _mm256_set1_epi32(stride);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i u = _mm256_add_epi32(_mm256_set1_epi32(f.u + i * f.du), stepU);
        __m256i v = _mm256_add_epi32(_mm256_set1_epi32(f.v + i * f.dv), stepV);
        __m256i x = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), maxX);
        __m256i y = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), zero), maxY);
        __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y, pitch), x);
        __m256i s = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), index, 4);
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend8(s, d, plain, m, add));
    }
    return i;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

// Returns null when the loops cannot write the surface directly: it needs locking, its pixels are
// not 4 bytes, its rows are not a whole number of pixels, or its channels do not fit. Alpha must
// be absent or in the top byte, where the blends read it.
std::unique_ptr<SoftwareTarget> SoftwareTarget::For(SDL_Surface* surface) {
    if (surface == nullptr || surface->format == nullptr || SDL_MUSTLOCK(surface) ||
        surface->format->BytesPerPixel != 4 || surface->pitch % 4 != 0)
        return nullptr;
    const SDL_PixelFormat& f = *surface->format;
    auto byteOf = [](Uint32 mask, Uint8 shift) {
        // Gives a channel's byte index within the pixel, or -1 unless it fills one whole byte
        // below the top one: mask 0x00FF0000 with shift 16 gives 2.
        return mask == (Uint32{0xFF} << shift) && shift % 8 == 0 && shift < 24 ? shift / 8 : -1;
    };
    int r = byteOf(f.Rmask, f.Rshift), g = byteOf(f.Gmask, f.Gshift), b = byteOf(f.Bmask, f.Bshift);
    if (r < 0 || g < 0 || b < 0 || r == g || g == b || r == b ||
        (f.Amask != 0 && f.Amask != 0xFF000000u))
        return nullptr;
    return std::unique_ptr<SoftwareTarget>(new SoftwareTarget(surface, r, g, b));
}

SoftwareTarget::SoftwareTarget(SDL_Surface* surface, int r, int g, int b)
    : _surface(surface), _r(r), _g(g), _b(b) {
    SetClip(0, 0, surface->w, surface->h);
}

// The far edges use the unclamped x and y, so a rect starting off the surface loses its hidden
// part: x = -10 with w = 30 keeps columns 0 to 19. A negative size counts as zero and clips
// everything away.
void SoftwareTarget::SetClip(int x, int y, int w, int h) {
    _clipX0 = std::max(x, 0);
    _clipY0 = std::max(y, 0);
    _clipX1 = std::min(x + std::max(w, 0), _surface->w);
    _clipY1 = std::min(y + std::max(h, 0), _surface->h);
}

// Expects the caller to have clipped the span and filled `_tintScale` for this same tint. The
// loops share `i`: with AVX2, 15 texels go as 8, then 4 by SSE2, then 3 one by one.
void SoftwareTarget::BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, bool opaque,
                               BlitTint tint, BlitBlend blend) const {
    const bool plain = tint.Plain();
    // An opaque, untinted texel replaces the target under "over", so the blend reduces to a copy.
    if (plain && opaque && blend == BlitBlend::Over) {
        std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
        return;
    }
    int i = 0;
#if defined(BB_BLEND_AVX2)
    if (n >= 8 && HasAvx2())
        i = BlendAvx2(dst, src, n, plain, _tintScale, blend == BlitBlend::Add);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i m =
        _mm_set_epi16(static_cast<short>(_tintScale[3]), static_cast<short>(_tintScale[2]),
                      static_cast<short>(_tintScale[1]), static_cast<short>(_tintScale[0]),
                      static_cast<short>(_tintScale[3]), static_cast<short>(_tintScale[2]),
                      static_cast<short>(_tintScale[1]), static_cast<short>(_tintScale[0]));
    const __m128i colourOnly = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
        if (!plain) {
            sl = Div255x8(_mm_mullo_epi16(sl, m));
            sh = Div255x8(_mm_mullo_epi16(sh, m));
        }
        __m128i out;
        if (blend == BlitBlend::Over) {
            out = _mm_packus_epi16(Over16(sl, _mm_unpacklo_epi8(d, zero)),
                                   Over16(sh, _mm_unpackhi_epi8(d, zero)));
        } else {
            out = _mm_adds_epu8(d, _mm_and_si128(_mm_packus_epi16(sl, sh), colourOnly));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t s = plain ? src[i] : Scale(src[i], _tintScale);
        dst[i] = blend == BlitBlend::Over ? Over(s, dst[i]) : Add(s, dst[i]);
    }
}

namespace {

// Per byte of a texel: the tint's channel times its alpha (premultiplied), alpha itself.
void TintScale(BlitTint tint, int r, int g, int b, std::uint32_t out[4]) {
    // The indices are byte positions in the target's pixel, so the factors follow its channel
    // order. Texels are premultiplied, so fading must scale colour along with alpha: r = 255, g =
    // 128, a = 128 gives factors 128, 64 and 128.
    out[r] = Div255(std::uint32_t{tint.r} * tint.a);
    out[g] = Div255(std::uint32_t{tint.g} * tint.a);
    out[b] = Div255(std::uint32_t{tint.b} * tint.a);
    out[3] = tint.a;
}

}  // namespace

// Crops the source to the picture's right and bottom edges and the target to the clip. A negative
// source origin draws nothing instead of being cropped.
void SoftwareTarget::Blit(const BlitImage& image, int srcX, int srcY, int srcW, int srcH, int x,
                          int y, BlitTint tint, BlitBlend blend) {
    srcW = std::min(srcW, image.Width() - srcX);
    srcH = std::min(srcH, image.Height() - srcY);
    const int x0 = std::max(x, _clipX0), y0 = std::max(y, _clipY0);
    const int x1 = std::min(x + srcW, _clipX1), y1 = std::min(y + srcH, _clipY1);
    if (x0 >= x1 || y0 >= y1 || srcX < 0 || srcY < 0)
        return;
    TintScale(tint, _r, _g, _b, _tintScale);
    auto* base = static_cast<std::uint8_t*>(_surface->pixels);
    // Texel columns of the picture that land inside the clip.
    const int u0 = srcX + (x0 - x), u1 = srcX + (x1 - x);
    for (int ty = y0; ty < y1; ++ty) {
        const int v = srcY + (ty - y);
        auto* row =
            reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(ty) * _surface->pitch);
        const std::uint32_t* texels = image.Row(v);
        for (const BlitImage::Run* run = image.RunsBegin(v); run != image.RunsEnd(v); ++run) {
            // Only texels inside a run are drawn; the gaps between runs leave the target
            // untouched.
            const int a = std::max<int>(run->x, u0), b = std::min<int>(run->x + run->length, u1);
            if (a >= b)
                continue;
            // Maps a picture column back to the target: with srcX = 4, x = 10 and a clip from 12,
            // `u0` is 6 and the first pixel is 10 + 6 - 4 = 12.
            BlendSpan(row + (x + a - srcX), texels + a, b - a, run->opaque, tint, blend);
        }
    }
}

// Draws a source region scaled to the target rect and turned about its centre point, positive
// degrees clockwise as y grows downwards. Each row solves which pixels fall in the rect, then
// steps through the texels they map to, so turned pictures get no holes. Unlike Blit, a region
// reaching outside the picture is not cropped: nothing is drawn, as with targets under one pixel.
void SoftwareTarget::BlitTransformed(const BlitImage& image, const BlitTransform& t, BlitTint tint,
                                     BlitBlend blend, bool linear) {
    if (t.width < 1.0f || t.height < 1.0f || t.srcW <= 0 || t.srcH <= 0 || t.srcX < 0 ||
        t.srcY < 0 || t.srcX + t.srcW > image.Width() || t.srcY + t.srcH > image.Height())
        return;
    TintScale(tint, _r, _g, _b, _tintScale);
    const bool plain = tint.Plain();
    const double radians = t.degrees * M_PI / 180.0;
    const double cs = std::cos(radians), sn = std::sin(radians);
    const double cx = t.x + t.centerX, cy = t.y + t.centerY;
    // Bounds of the turned rect.
    double minY = 1e30, maxY = -1e30;
    for (double qx : {0.0, static_cast<double>(t.width)})
        for (double qy : {0.0, static_cast<double>(t.height)}) {
            double dx = t.x + qx - cx, dy = t.y + qy - cy;
            double py = cy + dx * sn + dy * cs;
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    const int y0 = std::max(_clipY0, FloorInt(minY));
    const int y1 = std::min(_clipY1, CeilInt(maxY));
    // Picture texels per target pixel along the unturned rect.
    const double ku = t.srcW / static_cast<double>(t.width);
    const double kv = t.srcH / static_cast<double>(t.height);
    auto* base = static_cast<std::uint8_t*>(_surface->pixels);
    const bool unturned = t.degrees == 0.0f && !linear;
    const int left = static_cast<int>(t.x), top = static_cast<int>(t.y);
    const int w = static_cast<int>(t.width), h = static_cast<int>(t.height);
    const std::int32_t incX = (t.srcW << 16) / std::max(w, 1),
                       incY = (t.srcH << 16) / std::max(h, 1);
    auto px0 = [&](int x) { return t.flipX ? w - 1 - (x - left) : x - left; };
    // `du` and `dv` are the same for every row, so their inverses are taken once; the 0.0 stands
    // for a coordinate that `keep` treats as constant along the row.
    const double invDu = std::fabs(cs) < 1e-12 ? 0.0 : 1.0 / cs;
    const double invDv = std::fabs(sn) < 1e-12 ? 0.0 : -1.0 / sn;
    for (int py = y0; py < y1; ++py) {
        // Position in the unturned rect of this row's pixel centres, linear in x:
        // u = u0 + x * du, v = v0 + x * dv.
        const double dy = py + 0.5 - cy;
        const double u0 = cx - t.x + (0.5 - cx) * cs + dy * sn, du = cs;
        const double v0 = cy - t.y - (0.5 - cx) * sn + dy * cs, dv = -sn;
        double lo = _clipX0, hi = _clipX1;
        // Narrows [lo, hi) to the x where 0 <= f0 + x * k < limit. For f0 = -10, k = 1 and limit =
        // 20 that is 10 to 30. A negative k swaps the two crossings, hence min and max; a constant
        // coordinate outside the range empties the row.
        auto keep = [&](double f0, double k, double invK, double limit) {
            if (std::fabs(k) < 1e-12) {
                if (f0 < 0.0 || f0 >= limit)
                    hi = lo;
                return;
            }
            double a = -f0 * invK, b = (limit - f0) * invK;
            lo = std::max(lo, std::min(a, b));
            hi = std::min(hi, std::max(a, b));
        };
        keep(u0, du, invDu, t.width);
        keep(v0, dv, invDv, t.height);
        if (lo >= hi)
            continue;
        // A pixel belongs to the rect when its centre does: x = 10 and width 20, unturned, solve
        // to 9.5 and 29.5, giving pixels 10 to 29. The small bias keeps rounding noise just above
        // a whole number from moving an edge by one.
        const int x0 = std::max(_clipX0, CeilInt(lo - 1e-9));
        const int x1 = std::min(_clipX1, CeilInt(hi - 1e-9));
        auto* row =
            reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(py) * _surface->pitch);
        // Texel coordinates along the row, flips applied.
        double su = (u0 + x0 * du) * ku, sdu = du * ku;
        double sv = (v0 + x0 * dv) * kv, sdv = dv * kv;
        if (t.flipX) {
            su = t.srcW - su;
            sdu = -sdu;
        }
        if (t.flipY) {
            sv = t.srcH - sv;
            sdv = -sdv;
        }
        // 16.16 fixed point for nearest sampling.
        auto fixed = [](double v) {
            // Rounds to the nearest step of 1/65536; the correction below turns truncation into
            // floor for negative values.
            const double w = v * 65536.0 + 0.5;
            const auto i = static_cast<std::int64_t>(w);
            return i - (static_cast<double>(i) > w ? 1 : 0);
        };
        std::int64_t fu = fixed(su), fv = fixed(sv);
        std::int64_t fdu = fixed(sdu), fdv = fixed(sdv);
        if (unturned) {
            // SDL's own stepping for scaled copies (the texel at (i * step + step / 2) >> 16
            // of the i-th pixel, flipped after scaling), so such draws match it exactly.
            const int ix = px0(x0), iy = t.flipY ? h - 1 - (py - top) : py - top;
            // With 32 texels over 64 pixels the step is 32768, so pixel 3 reads texel (16384 + 3 *
            // 32768) >> 16 = 1.
            fv = std::int64_t{incY} / 2 + std::int64_t{iy} * incY;
            fdv = 0;
            fu = std::int64_t{incX} / 2 + std::int64_t{ix} * incX;
            fdu = t.flipX ? -std::int64_t{incX} : std::int64_t{incX};
        }
        int px = x0;
#if defined(BB_BLEND_AVX2)
        // Small pictures only: their fixed-point coordinates fit 32 bits.
        if (!linear && x1 - x0 >= 8 && t.srcW < 16384 && t.srcH < 16384 && HasAvx2()) {
            const int done = SampleBlendAvx2(
                row + x0, image.Row(t.srcY) + t.srcX, image.Width(), t.srcW, t.srcH, x1 - x0,
                FixedWalk{static_cast<std::int32_t>(fu), static_cast<std::int32_t>(fv),
                          static_cast<std::int32_t>(fdu), static_cast<std::int32_t>(fdv)},
                plain, _tintScale, blend == BlitBlend::Add);
            // All walkers advance together so that the loop below continues at the next pixel
            // without a seam.
            px += done;
            su += sdu * done;
            sv += sdv * done;
            fu += fdu * done;
            fv += fdv * done;
        }
#endif
        for (; px < x1; ++px, su += sdu, sv += sdv, fu += fdu, fv += fdv) {
            std::uint32_t s;
            if (!linear) {
                // Rounding can put an edge pixel just outside the region, so the index is clamped.
                int sx = std::clamp(static_cast<int>(fu >> 16), 0, t.srcW - 1);
                int sy = std::clamp(static_cast<int>(fv >> 16), 0, t.srcH - 1);
                s = image.Row(t.srcY + sy)[t.srcX + sx];
            } else {
                // Texel centres lie at half coordinates, so su = 2.75 becomes fx = 2.25: texel 2
                // weighs 192 and texel 3 weighs 64 of 256.
                double fx = su - 0.5, fy = sv - 0.5;
                int ix = FloorInt(fx), iy = FloorInt(fy);
                const std::uint32_t wx = static_cast<std::uint32_t>((fx - ix) * 256.0);
                const std::uint32_t wy = static_cast<std::uint32_t>((fy - iy) * 256.0);
                auto at = [&](int x, int y) {
                    // Clamping to the region, not the whole picture, keeps neighbouring sprites
                    // from bleeding in at the edges.
                    x = std::clamp(x, 0, t.srcW - 1);
                    y = std::clamp(y, 0, t.srcH - 1);
                    return image.Row(t.srcY + y)[t.srcX + x];
                };
                std::uint32_t p00 = at(ix, iy), p10 = at(ix + 1, iy), p01 = at(ix, iy + 1),
                              p11 = at(ix + 1, iy + 1);
                s = 0;
                for (int k = 0; k < 32; k += 8) {
                    std::uint32_t top = ((p00 >> k) & 0xFF) * (256 - wx) + ((p10 >> k) & 0xFF) * wx;
                    std::uint32_t bottom =
                        ((p01 >> k) & 0xFF) * (256 - wx) + ((p11 >> k) & 0xFF) * wx;
                    // The weights of both directions multiply to 65536 in total, so 32768 rounds
                    // to nearest before the shift.
                    std::uint32_t c = (top * (256 - wy) + bottom * wy + 32768) >> 16;
                    s |= std::min<std::uint32_t>(c, 255) << k;
                }
            }
            // A wholly transparent texel changes nothing in either blend mode.
            if (s == 0)
                continue;
            if (!plain)
                s = Scale(s, _tintScale);
            row[px] = blend == BlitBlend::Over ? Over(s, row[px]) : Add(s, row[px]);
        }
    }
}

}  // namespace engine
