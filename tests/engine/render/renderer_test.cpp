// renderer_test.cpp -- drawing into the headless display and reading pixels back.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/display.h"
#include "engine/render/image_cache.h"

namespace engine {
namespace {

// Draws into a 144 x 296 headless display and judges the result by pixels read back or by the
// counters in Stats(). RendererTest opens a black frame in SetUp, so a test can draw at once;
// tests about several frames call BeginFrame again. Drawing and reading share one coordinate
// system, in pixels with y growing downwards. BakedSpriteTest reuses the fixture to compare two
// ways of drawing the same sprite. The tests that load images through ImageCache start from this
// folder.
const std::filesystem::path kAssets = BB_ASSETS_DIR;

// Compares alpha as well as colour. The default tolerance of 0.03 is about 7 steps of an 8-bit
// channel, enough to absorb rounding in blending and read-back.
bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        DisplayConfig config;
        config.headless = true;
        config.width = 144;
        config.height = 296;
        display = Display::Create(config);
        // Clearing to black lets a test treat a black pixel as one nothing was drawn on.
        display->BeginFrame(Color::Black());
    }
    Renderer& R() { return display->GetRenderer(); }
    // Reads the whole target back for a single pixel, so the tests that scan an area call
    // ReadPixels once and index that copy instead.
    Color At(int x, int y) {
        auto pixels = R().ReadPixels();
        return pixels->PixelAt(x, y);
    }
    std::unique_ptr<Display> display;
};

TEST_F(RendererTest, HeadlessDisplayMatchesTheRequestedSize) {
    EXPECT_TRUE(display->IsHeadless());
    EXPECT_EQ(display->ScreenSize(), Vector2(144, 296));
    auto pixels = R().ReadPixels();
    EXPECT_EQ(pixels->Width(), 144);
    EXPECT_EQ(pixels->Height(), 296);
}

TEST_F(RendererTest, SpriteIsTintedRotatedAndFlipped) {
    // White takes on the tint unchanged, while the red column times a green tint gives black, so
    // one draw shows that the tint multiplies and does not replace.
    auto image = Image::Create(20, 10, Color::White());
    for (int y = 0; y < 10; ++y)
        image->SetPixel(0, y, Color::Red());  // left edge red
    auto sprite = MakeSprite(image);
    SpriteDraw draw;
    draw.sprite = sprite.get();
    // The position is the sprite's centre here: 20 x 10 around (50, 50) covers x 40 to 60, which
    // puts the red column at x 40.
    draw.position = {50, 50};
    draw.tint = Color(0, 1, 0, 1);
    R().DrawSprite(draw);
    EXPECT_TRUE(Near(At(50, 50), Color::Green()));
    EXPECT_TRUE(Near(At(40, 50), Color::Black()));  // red * green tint

    // Flipped: the red edge moves to the right.
    draw.tint = Color::White();
    draw.flipX = true;
    draw.position = {50, 100};
    R().DrawSprite(draw);
    EXPECT_TRUE(Near(At(59, 100), Color::Red()));
    EXPECT_TRUE(Near(At(40, 100), Color::White()));

    // Rotated 90 degrees counter-clockwise: 10 wide, 20 tall, red edge at the bottom.
    draw.flipX = false;
    draw.rotation = 90;
    draw.position = {100, 200};
    R().DrawSprite(draw);
    // Turned around (100, 200), the sprite covers x 95 to 105 and y 190 to 210. The check at x 108
    // would hit an unturned sprite, which reaches x 110.
    EXPECT_TRUE(Near(At(100, 191), Color::White()));
    EXPECT_TRUE(Near(At(100, 209), Color::Red()));
    EXPECT_TRUE(Near(At(108, 200), Color::Black()));
}

TEST_F(RendererTest, TexturesStayAcrossFramesUntilTheirImageChangesOrGoes) {
    auto image = Image::Create(10, 10, Color::Blue());
    auto sprite = MakeSprite(image);
    SpriteDraw draw;
    draw.sprite = sprite.get();
    draw.position = {50, 50};
    // Returns the textures built in this one frame, since the counter starts again with each
    // frame.
    auto frame = [&] {
        display->BeginFrame(Color::Black());
        R().DrawSprite(draw);
        R().EndFrame();
        return R().Stats().texturesBuilt;
    };
    EXPECT_EQ(frame(), 1);
    // Drawn at its own size without tint or flip, the sprite also gets no baked copy on its second
    // draw, unlike the cases of BakedSpriteTest.
    EXPECT_EQ(frame(), 0);  // uploaded once
    // The image changes in place and keeps its address, so the renderer cannot recognise a
    // texture's image by pointer alone.
    image->SetPixel(5, 5, Color::Red());
    EXPECT_EQ(frame(), 1);  // a changed image is uploaded again
    EXPECT_TRUE(Near(At(50, 50), Color::Red()));
    // SpriteDraw holds a raw pointer; it is cleared before the sprite is freed because frame()
    // draws with it once more.
    draw.sprite = nullptr;
    sprite.reset();
    image.reset();
    // One more frame runs before the count is read, giving the renderer the chance to drop
    // textures whose image is gone.
    frame();
    EXPECT_EQ(R().Stats().cachedTextures, 0u);  // the texture went with its image
}

TEST_F(RendererTest, OpaqueArtStillBlendsWhenFadedOrAdditive) {
    // The blue background makes each blend readable: half red over blue is (0.5, 0, 0.5), red
    // added to blue is (1, 0, 1), and half green over blue is (0, 0.5, 0.5).
    display->BeginFrame(Color(0, 0, 1, 1));
    auto sprite = MakeSprite(Image::Create(10, 10, Color::Red()));
    SpriteDraw draw;
    draw.sprite = sprite.get();
    draw.position = {20, 20};
    R().DrawSprite(draw);
    EXPECT_TRUE(Near(At(20, 20), Color::Red()));
    draw.position = {50, 20};
    // The image has no transparent pixel, so the fade comes from the tint alone. Deciding whether
    // to blend from the image's alpha only would paint solid red here.
    draw.tint = Color(1, 1, 1, 0.5f);
    R().DrawSprite(draw);
    EXPECT_TRUE(Near(At(50, 20), Color(0.5f, 0, 0.5f, 1), 0.02f));
    draw.position = {80, 20};
    draw.tint = Color::White();
    draw.blend = BlendMode::Additive;
    R().DrawSprite(draw);
    EXPECT_TRUE(Near(At(80, 20), Color(1, 0, 1, 1)));
    R().FillRect({100, 10, 10, 10}, Color(0, 1, 0, 0.5f));
    EXPECT_TRUE(Near(At(105, 15), Color(0, 0.5f, 0.5f, 1), 0.02f));
}

TEST_F(RendererTest, ClipRectsIntersectAndEmptyClipsHideEverything) {
    R().PushClip({0, 0, 50, 50});
    // The two clips overlap in 25 to 50 on both axes: (30, 30) lies in both, (10, 10) only in the
    // first and (60, 60) only in the second.
    R().PushClip({25, 25, 100, 100});
    R().FillRect({0, 0, 144, 296}, Color::White());
    EXPECT_TRUE(Near(At(30, 30), Color::White()));
    EXPECT_TRUE(Near(At(10, 10), Color::Black()));
    EXPECT_TRUE(Near(At(60, 60), Color::Black()));
    // The overlap is now empty, which must mean that nothing is drawn and not that there is no
    // clip. Even (105, 105), inside the newest rectangle, stays black.
    R().PushClip({100, 100, 10, 10});  // disjoint from the others
    R().FillRect({0, 0, 144, 296}, Color::Red());
    EXPECT_TRUE(Near(At(30, 30), Color::White()));
    EXPECT_TRUE(Near(At(105, 105), Color::Black()));
    // One pop for each push. The point (5, 5) lay outside the combined clip, so drawing there
    // shows that the full target is back.
    R().PopClip();
    R().PopClip();
    R().PopClip();
    R().FillRect({0, 0, 10, 10}, Color::Blue());
    EXPECT_TRUE(Near(At(5, 5), Color::Blue()));
}

TEST_F(RendererTest, MeshesDrawFilledShapes) {
    // Both shapes go into one mesh and one draw. The point (70, 105) is 35 from the disc's centre,
    // beyond its radius of 30, and (95, 200) is 25 from the ring's centre, between 20 and 30.
    Mesh mesh;
    geometry::AppendDisc(mesh, {70, 70}, 30, Color::Red());
    geometry::AppendRing(mesh, {70, 200}, 20, 30, Color::Blue());
    R().DrawMesh(mesh);
    EXPECT_TRUE(Near(At(70, 70), Color::Red()));
    EXPECT_TRUE(Near(At(70, 105), Color::Black()));
    EXPECT_TRUE(Near(At(70, 200), Color::Black()));  // ring hole
    EXPECT_TRUE(Near(At(95, 200), Color::Blue()));
}

TEST_F(RendererTest, TextIsDrawnAlignedAndCached) {
    TextStyle style;
    style.pixelSize = 20;
    style.horizontal = HorizontalAlign::Right;
    R().DrawText("Hello", style, {0, 0, 144, 40});
    auto pixels = R().ReadPixels();
    int leftInk = 0, rightInk = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 144; ++x) {
            // The 0.5 threshold leaves out faint antialiased edge pixels. Column 72 is the middle
            // of the 144 pixel box, and right-aligned text this short must not reach past it.
            if (pixels->PixelAt(x, y).r > 0.5f)
                (x < 72 ? leftInk : rightInk)++;
        }
    }
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 20);
    // Only the rectangle's position differs, so the cached texture must not depend on where the
    // text is drawn. The count covers the whole frame begun in SetUp.
    R().DrawText("Hello", style, {0, 50, 144, 40});
    EXPECT_EQ(R().Stats().textsBuilt, 1);  // the second draw reused the texture
    // Only alpha changed: still the same texture.
    style.color.a = 0.5f;
    // Alpha has to be applied when the texture is drawn, so text that fades costs no new texture
    // at each step.
    R().DrawText("Hello", style, {0, 100, 144, 40});
    EXPECT_EQ(R().Stats().textsBuilt, 1);
}

TEST_F(RendererTest, RichTextColoursItsTaggedWord) {
    TextStyle style;
    style.pixelSize = 28;
    style.bold = true;
    R().DrawText("<color=#00ff00ff>III</color>", style, {0, 0, 144, 40});
    auto pixels = R().ReadPixels();
    int green = 0, white = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 144; ++x) {
            Color c = pixels->PixelAt(x, y);
            // Blended edge pixels count as neither colour. A tag drawn as plain text would show up
            // as white, which must stay at zero.
            if (c.g > 0.9f && c.r < 0.1f)
                ++green;
            if (c.r > 0.9f && c.g > 0.9f)
                ++white;
        }
    }
    EXPECT_GT(green, 20);
    EXPECT_EQ(white, 0);
}

TEST_F(RendererTest, WrappedTextBreaksIntoLines) {
    TextStyle style;
    style.pixelSize = 16;
    // A width of 0 means no wrapping, so this gives the height of one line for the comparisons
    // below. Line breaks in the text still count at width 0, as the last case shows.
    Vector2 one = R().MeasureText("alpha beta gamma delta", style, 0);
    Vector2 wrapped = R().MeasureText("alpha beta gamma delta", style, 80);
    EXPECT_GT(wrapped.y, one.y * 1.5f);
    EXPECT_LE(wrapped.x, 80.0f);
    Vector2 forced = R().MeasureText("a\nb\nc", style, 0);
    EXPECT_NEAR(forced.y, one.y * 3, 1.0f);
}

TEST_F(RendererTest, SvgIsRasterisedAtTheAskedSizeOnce) {
    ImageCache cache(kAssets / "engine-samples");
    auto big = cache.Get("ball.svg", 128, 128);
    // With the height left at 0 it follows from the drawing's aspect; the ball is square, so 32
    // wide is also 32 high.
    auto small = cache.Get("ball.svg", 32, 0);
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->Width(), 128);
    EXPECT_EQ(small->Height(), 32);
    // Comparing pointers shows that each size has its own cache entry, and that asking for 32 did
    // not replace the 128 one.
    EXPECT_EQ(cache.Get("ball.svg", 128, 128), big);
    EXPECT_GT(big->PixelAt(64, 64).a, 0.9f);
    EXPECT_LT(big->PixelAt(1, 1).a, 0.1f);
    auto png = cache.Get("background.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 8);
}

TEST_F(RendererTest, MissingImageIsReportedOnceAndDrawsNothing) {
    LogCapture log;
    ImageCache cache(kAssets);
    EXPECT_EQ(cache.Get("no/such/file.png"), nullptr);
    // The failed lookup is remembered too: the second call returns null again but adds no second
    // error to the log.
    EXPECT_EQ(cache.Get("no/such/file.png"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    SpriteDraw draw;  // no sprite
    R().DrawSprite(draw);
}

TEST_F(RendererTest, ScreenshotRoundTripsThroughPng) {
    R().FillRect({0, 0, 20, 20}, Color::Red());
    // The test never creates this folder and removes it at the end, so SaveScreenshot has to make
    // it.
    auto file = std::filesystem::temp_directory_path() / "bb_render_test" / "shot.png";
    ASSERT_TRUE(R().SaveScreenshot(file));
    auto back = Image::Load(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 144);
    EXPECT_TRUE(Near(back->PixelAt(5, 5), Color::Red()));
    EXPECT_TRUE(Near(back->PixelAt(50, 50), Color::Black()));
    std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A sprite drawn the same way again is drawn from a copy made at its drawn size: the
// picture must not change when that copy takes over.
struct BakeCase {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    Vector2 size;
    Color tint;
    bool flipX;
    bool flipY;
    BlendMode blend;
};

class BakedSpriteTest : public RendererTest, public ::testing::WithParamInterface<BakeCase> {};

// The same sprite is drawn in three frames: the first draws from the image's texture, the second
// builds the baked copy, and the third must reuse it.
TEST_P(BakedSpriteTest, DrawsTheSamePixelsAsTheDirectDraw) {
    const BakeCase& c = GetParam();
    auto image = Image::Create(16, 12, Color(1, 1, 1, 0.5f));
    // Red varies with x, green with y and alpha in a diagonal pattern, so a shifted, mirrored or
    // wrongly filtered copy changes pixels. The loop overwrites every pixel of the initial fill.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            image->SetPixel(x, y,
                            Color(x / 15.0f, y / 11.0f, 0.5f, (x + y) % 3 == 0 ? 1.0f : 0.6f));
    auto sprite = MakeSprite(image);
    SpriteDraw draw;
    draw.sprite = sprite.get();
    // Fractions of a pixel are deliberate test input: a copy placed on whole pixels would differ
    // from the direct draw at its edges.
    draw.position = {60.3f, 80.7f};
    draw.size = c.size;
    draw.tint = c.tint;
    draw.flipX = c.flipX;
    draw.flipY = c.flipY;
    draw.blend = c.blend;
    auto frame = [&] {
        display->BeginFrame(Color(0.2f, 0.3f, 0.4f, 1));
        R().DrawSprite(draw);
        return R().ReadPixels();
    };
    ImagePtr direct = frame();
    ImagePtr baked = frame();
    EXPECT_EQ(R().Stats().texturesBuilt, 1) << "the second draw should use a baked copy";
    int differing = 0;
    for (int y = 0; y < direct->Height(); ++y) {
        for (int x = 0; x < direct->Width(); ++x) {
            Color a = direct->PixelAt(x, y), b = baked->PixelAt(x, y);
            // A difference of two 8-bit steps passes and three fails, leaving room for the copy's
            // extra rounding only.
            if (!Near(a, b, 2.5f / 255.0f))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    ImagePtr again = frame();
    EXPECT_EQ(R().Stats().texturesBuilt, 0);
}

// The shrunk case draws 16 x 12 at 0.6 of its size, 9.6 x 7.2, and combines a flip, a tint, a fade
// and additive blending, so the copy has to get them all right together.
INSTANTIATE_TEST_SUITE_P(
    Renderer, BakedSpriteTest,
    ::testing::Values(BakeCase{"Scaled", {37, 23}, Color::White(), false, false, BlendMode::Alpha},
                      BakeCase{
                          "Tinted", {}, Color(1, 0.5f, 0.25f, 1), false, false, BlendMode::Alpha},
                      BakeCase{"FlippedBothWays", {}, Color::White(), true, true, BlendMode::Alpha},
                      BakeCase{"ShrunkTintedFadedAdditive",
                               {9.6f, 7.2f},
                               Color(0.3f, 1, 1, 0.7f),
                               true,
                               false,
                               BlendMode::Additive}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(RendererTest, ATurnedSpriteReachingInFromOffScreenIsDrawnAndOneWhollyOutsideIsSkipped) {
    auto image = Image::Create(40, 10, Color::White());
    auto sprite = MakeSprite(image);
    SpriteDraw draw;
    draw.sprite = sprite.get();
    draw.pivot = {0.0f, 1.0f};  // the top-left corner
    // Pivot just off the left edge; turned 45 degrees clockwise, the far end sweeps in.
    draw.position = {-5.0f, 20.0f};
    // The far end lands about 40 * 0.707 = 28 pixels right of and below the pivot, near (23, 48).
    // An off-screen test that ignored the rotation would look at the wrong area.
    draw.rotation = -45.0f;
    display->BeginFrame(Color::Black());
    R().DrawSprite(draw);
    EXPECT_EQ(R().Stats().culled, 0);
    EXPECT_TRUE(Near(At(15, 42), Color::White()));
    // The corner farthest from the pivot is about 41 pixels away, so from x -60 no rotation
    // reaches the screen. Both draws share one frame, hence the count goes from 0 to 1.
    draw.position = {-60.0f, 20.0f};
    R().DrawSprite(draw);
    EXPECT_EQ(R().Stats().culled, 1);
}

}  // namespace
}  // namespace engine
