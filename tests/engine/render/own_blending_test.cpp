// own_blending_test.cpp -- the software renderer's pictures drawn by our own blend loops
// equal SDL's own drawing of the same frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/display.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// Draws each case twice on one display, once through SDL and once through the renderer's own
// loops, and compares the two frames pixel by pixel. A case is a name, a drawing function and its
// allowed differences; Frame switches the drawing path, starts the frame, runs the case and reads
// the picture back. The parameterised test repeats this in two passes, so drawing from copies kept
// by the first pass is compared too. New cases go in the list at the end.
constexpr int kWidth = 160;
constexpr int kHeight = 200;

// A picture with every kind of texel: opaque runs, see-through gradients, holes.
ImagePtr TestPicture(int w, int h) {
    auto image = Image::Create(w, h, Color::Clear());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each seventh diagonal is a hole. The left half is otherwise opaque, and on the right
            // alpha climbs from 0.2 in the top row to nearly 0.9 at the bottom.
            float a = (x + y) % 7 == 0 ? 0.0f : (x < w / 2 ? 1.0f : 0.2f + 0.7f * y / h);
            // Red follows x and green follows y, so a texel taken from the wrong place shows as a
            // wrong colour.
            image->SetPixel(x, y, Color(x / float(w), y / float(h), 0.6f, a));
        }
    return image;
}

// One drawing to compare. The last two members have defaults, so a case names them only when it
// needs a looser limit than no pixel off by more than 3 steps.
struct OwnCase {
    const char* name;
    std::function<void(Renderer&, const Sprite&)> draw;
    // Per channel, of 255; a turn samples its texels half a texel apart from SDL's, so one
    // texel's step of the picture's gradient.
    float tolerance = 3.0f;
    // Share of the frame's pixels allowed to differ by more: nearest sampling of a turn
    // picks a neighbouring texel on some edges and holes.
    double edgeShare = 0.0;
};

ImagePtr Frame(Display& display, const OwnCase& c, const Sprite& sprite, bool own) {
    // The path is chosen before BeginFrame, so the clear and all the drawing of the frame use the
    // same one.
    display.GetRenderer().SetDrawsItself(own);
    display.BeginFrame(Color(0.2f, 0.3f, 0.4f, 1));
    // Guards the comparison itself: if the switch did not take, SDL would be compared with SDL and
    // the test would pass without checking anything.
    EXPECT_EQ(display.GetRenderer().DrawsItself(), own);
    c.draw(display.GetRenderer(), sprite);
    return display.GetRenderer().ReadPixels();
}

class OwnBlendingTest : public ::testing::TestWithParam<OwnCase> {};

TEST_P(OwnBlendingTest, DrawsWhatSdlDraws) {
    DisplayConfig config;
    config.headless = true;
    config.width = kWidth;
    config.height = kHeight;
    // With the reference equal to the window there are no bars, and the picture read back is the
    // full 160 x 200 that the loops below index.
    config.referenceResolution = {kWidth, kHeight};
    auto display = Display::Create(config);
    // Odd sizes put the picture's middle on a half pixel, where rounding differences between the
    // two paths would show.
    auto sprite = MakeSprite(TestPicture(37, 29));
    const OwnCase& c = GetParam();
    // Twice each: the second frame draws the pre-scaled copies.
    for (int pass = 0; pass < 2; ++pass) {
        // Both frames come from the same display and sprite, so the drawing path is the one thing
        // that changes.
        ImagePtr sdl = Frame(*display, c, *sprite, false);
        ImagePtr own = Frame(*display, c, *sprite, true);
        ASSERT_TRUE(sdl && own);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Color a = sdl->PixelAt(x, y), b = own->PixelAt(x, y);
                float worst =
                    std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
                // A pixel counts once, by its worst colour channel, however many channels are off.
                differing += worst * 255.0f > c.tolerance ? 1 : 0;
            }
        // An edgeShare of 0 allows no differing pixel; 0.01 allows 320 of the 32000.
        EXPECT_LE(differing, c.edgeShare * kWidth * kHeight) << "pass " << pass;
    }
}

// Fills in a draw with default settings at one place. It stores the sprite's address, so the
// sprite must outlive the draw.
SpriteDraw At(const Sprite& s, Vector2 where) {
    SpriteDraw d;
    d.sprite = &s;
    d.position = where;
    return d;
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Renderer, OwnBlendingTest,
    ::testing::Values(OwnCase{"Plain",
                              [](Renderer& r, const Sprite& s) {
                                  // Fractions on either side of a half, so both paths must place
                                  // the picture on the same whole pixels.
                                  r.DrawSprite(At(s, {40.4f, 50.6f}));
                              }},
                      OwnCase{"FadedAndTinted",
                              [](Renderer& r, const Sprite& s) {
                                  SpriteDraw d = At(s, {60, 70});
                                  // Unequal channels show a mixed-up order, and the alpha below 1
                                  // makes even the opaque texels blend.
                                  d.tint = Color(1.0f, 0.4f, 0.7f, 0.55f);
                                  r.DrawSprite(d);
                              }},
                      OwnCase{"AdditiveOverlapping",
                              [](Renderer& r, const Sprite& s) {
                                  for (int i = 0; i < 3; ++i) {
                                      // Steps of 9 and 7 are smaller than the 37 x 29 picture, so
                                      // the draws overlap and rounding can build up; hence the
                                      // limit of 4 instead of 3.
                                      SpriteDraw d = At(s, {50.0f + 9 * i, 60.0f + 7 * i});
                                      d.blend = BlendMode::Additive;
                                      d.tint = Color(1, 1, 1, 0.8f);
                                      r.DrawSprite(d);
                                  }
                              },
                              4.0f},
                      OwnCase{"ScaledAndFlipped",
                              [](Renderer& r, const Sprite& s) {
                                  SpriteDraw d = At(s, {80, 90});
                                  // Larger than the 37 x 29 source, while the second draw below is
                                  // smaller, so both directions of scaling are covered.
                                  d.size = {71, 44};
                                  d.flipX = true;
                                  r.DrawSprite(d);
                                  d.position = {30, 150};
                                  d.size = {19, 13};
                                  // d is reused with flipX still set, so the second draw is
                                  // mirrored on both axes.
                                  d.flipY = true;
                                  r.DrawSprite(d);
                              }},
                      OwnCase{"ClippedAtTheEdges",
                              [](Renderer& r, const Sprite& s) {
                                  // The clip spans x 20 to 70 and y 30 to 70, and cuts into the
                                  // sprite drawn at (25, 35).
                                  r.PushClip({20, 30, 50, 40});
                                  r.DrawSprite(At(s, {25, 35}));
                                  // Must come before the next two draws, which lie outside the
                                  // clip and would vanish in both frames, leaving nothing to
                                  // compare. They cross the frame's left and right borders
                                  // instead.
                                  r.PopClip();
                                  r.DrawSprite(At(s, {-5, 190}));
                                  r.DrawSprite(At(s, {155, 5}));
                              }},
                      OwnCase{"Turned",
                              [](Renderer& r, const Sprite& s) {
                                  SpriteDraw d = At(s, {80, 100});
                                  // Not a multiple of 90, so texels do not line up with pixels;
                                  // this is why the case allows 24 steps and 1 % of the pixels.
                                  d.rotation = 33.0f;
                                  r.DrawSprite(d);
                              },
                              24.0f, 0.01},
                      OwnCase{"TurnedRoundGlow",
                              [](Renderer& r, const Sprite&) {
                                  // Drawn unturned: it looks the same at any turn.
                                  static auto glow = [] {
                                      auto image = Image::Create(40, 40, Color::Clear());
                                      for (int y = 0; y < 40; ++y)
                                          for (int x = 0; x < 40; ++x) {
                                              // Distance from the pixel's centre to the picture's
                                              // centre. Alpha is 0.9 less a twentieth of it and
                                              // reaches 0 at 18, inside the 20 px half width, so
                                              // no square edge can show when SDL turns it.
                                              float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
                                              image->SetPixel(
                                                  x, y,
                                                  Color(1, 0.9f, 0.5f,
                                                        std::max(0.0f, 0.9f - d / 20.0f)));
                                          }
                                      // Built on the first call and kept, so both paths and both
                                      // passes draw the same sprite.
                                      return MakeSprite(image);
                                  }();
                                  SpriteDraw d = At(*glow, {70, 90});
                                  for (float turn : {17.0f, 71.0f, -140.0f}) {
                                      d.rotation = turn;
                                      // Moved before each draw, so the three glows land at x 77,
                                      // 84 and 91 and overlap.
                                      d.position.x += 7;
                                      r.DrawSprite(d);
                                  }
                              },
                              24.0f, 0.01},
                      OwnCase{"OpaqueBackgroundOverTheCameraFill",
                              [](Renderer& r, const Sprite&) {
                                  // Static because the sprite is used again in later frames; it is
                                  // opaque and as large as the frame.
                                  static auto background =
                                      Image::Create(kWidth, kHeight, Color(0.5f, 0.1f, 0.2f, 1));
                                  static auto sprite = MakeSprite(background);
                                  // The picture covers this fill completely, so any green left in
                                  // either frame is a difference.
                                  r.FillRect({0, 0, kWidth, kHeight}, Color(0, 1, 0, 1));
                                  SpriteDraw d;
                                  d.sprite = sprite.get();
                                  d.position = {kWidth / 2.0f, kHeight / 2.0f};
                                  r.DrawSprite(d);
                                  // Ordinary blending of half white over the picture gives (0.75,
                                  // 0.55, 0.6); over leftover green it would be (0.5, 1, 0.5).
                                  r.FillRect({10, 10, 30, 20}, Color(1, 1, 1, 0.5f));
                              }},
                      OwnCase{"CameraFillAlone",
                              [](Renderer& r, const Sprite&) {
                                  // Here nothing covers the fill, so it has to show itself, unlike
                                  // in the case before.
                                  r.FillRect({0, 0, kWidth, kHeight}, Color(0.9f, 0.8f, 0.1f, 1));
                              }},
                      OwnCase{"Text",
                              [](Renderer& r, const Sprite&) {
                                  TextStyle style;
                                  style.pixelSize = 18;
                                  // Alpha 0.8 on top of the glyphs' soft edges, so the text's own
                                  // coverage and the colour's alpha are combined.
                                  style.color = Color(1, 0.9f, 0.3f, 0.8f);
                                  r.DrawText("Bounce 1234", style, {10, 20, 140, 40});
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
