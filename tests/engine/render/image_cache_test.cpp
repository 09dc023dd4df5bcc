// The image cache at a display's raster scale, and its preloads decoded on a worker.
#include "engine/render/image_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"

namespace engine {
namespace {

const std::filesystem::path kSamples = std::filesystem::path(BB_ASSETS_DIR) / "engine-samples";

bool SamePixels(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
                return false;
        }
    return true;
}

// Design sizes in, display pixels out; the sprite keeps its world size; PNGs keep their own.
TEST(ImageCache, ArtIsRasterisedAtTheDisplaysScaleAndKeepsItsWorldSize) {
    ImageCache cache(kSamples);
    cache.SetRasterScale(0.5f);
    const SpritePtr asked = cache.GetSprite("ball.svg", 128, 0, 200.0f);
    const SpritePtr declared = cache.GetSprite("ball.svg", 0, 0, 200.0f);
    ASSERT_TRUE(asked && declared);
    EXPECT_EQ(asked->image->Width(), 64);
    EXPECT_EQ(declared->image->Width(), 32);  // the file declares 64 x 64
    EXPECT_FLOAT_EQ(asked->WorldSize().x, 128.0f / 200.0f);
    EXPECT_FLOAT_EQ(declared->WorldSize().x, 64.0f / 200.0f);
    const SpritePtr png = cache.GetSprite("background.png", 0, 0, 100.0f);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->image->Width(), 8);
    EXPECT_FLOAT_EQ(png->pixelsPerUnit, 100.0f);
    // The same raster at the same display size is one image, whichever way it was asked for.
    EXPECT_EQ(cache.GetAtScale("ball.svg", 128, 0, 0.5f), asked->image);
}

TEST(ImageCache, APreloadGivesTheSamePixelsAsALoadAndUnaskedPreloadsCanGo) {
    ImageCache direct(kSamples);
    ImageCache cache(kSamples);
    for (const char* file : {"ball.svg", "star.svg", "ring.svg"})
        cache.Preload(file, 48, 48, 0.75f);
    cache.Preload("ball.svg", 48, 48, 0.75f);                           // asked twice: decoded once
    const ImagePtr ball = cache.GetAtScale("ball.svg", 48, 48, 0.75f);  // waits if need be
    ASSERT_TRUE(ball);
    EXPECT_TRUE(SamePixels(*ball, *direct.GetAtScale("ball.svg", 48, 48, 0.75f)));
    while (cache.CollectPreloads() > 0) {
    }
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.DropUntakenPreloads(), 2u);  // star and ring: never asked for
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.GetAtScale("ball.svg", 48, 48, 0.75f), ball);
}

TEST(ImageCache, AMissingPreloadIsReportedOnceOnTheMainThread) {
    LogCapture log;
    ImageCache cache(kSamples);
    cache.Preload("no-such.svg", 10, 10, 1.0f);
    while (cache.CollectPreloads() > 0) {
    }
    EXPECT_EQ(cache.Get("no-such.svg", 10, 10), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(ImageCache, EvictingKeepsWhatIsStillDrawnAndReloadsTheRestOnDemand) {
    ImageCache cache(kSamples);
    const ImagePtr held = cache.Get("ball.svg", 16, 16);
    cache.Get("star.svg", 16, 16);
    EXPECT_EQ(cache.EvictUnused(), 1u);
    EXPECT_EQ(cache.Get("ball.svg", 16, 16), held);
    EXPECT_TRUE(cache.Get("star.svg", 16, 16));
}

}  // namespace
}  // namespace engine
