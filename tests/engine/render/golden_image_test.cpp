// golden_image_test.cpp -- the gallery sample rendered headless matches the committed
// picture. After an intended change, refresh it with BB_UPDATE_GOLDEN=1 and look at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/platform_host.h"
#include "engine/samples/sample.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"

namespace engine {
namespace {

// Renders the gallery sample with fixed time steps and compares the picture with a stored PNG, or
// with a second run. RenderGallery owns the whole life of host and scene and returns just the
// picture. The stored comparison allows small channel steps and a small share of differing pixels;
// the repeat comparison allows none among the pixels it samples. With the update variable set, the
// first test writes the PNG instead of comparing.
const std::filesystem::path kGolden = std::filesystem::path(BB_GOLDEN_DIR) / "gallery.png";
constexpr int kWidth = 360;
constexpr int kHeight = 740;
constexpr int kFrames = 30;
// Per channel, in 0..255: font hinting and filtering may differ by a few steps.
constexpr int kChannelTolerance = 24;
// Of 360 x 740 = 266400 pixels, 1332 may differ; one more fails.
constexpr double kMaxDifferentShare = 0.005;

ImagePtr RenderGallery() {
    PlatformConfig config;
    config.display.headless = true;
    config.display.width = kWidth;
    config.display.height = kHeight;
    config.assetsFolder = BB_ASSETS_DIR;
    PlatformHost host(config);
    Scene scene;
    host.Attach(scene);
    SampleContext context{host.GetImages(), host.GetAudio()};
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // picture.
    EXPECT_TRUE(BuildSample("gallery", scene, context));
    ImagePtr shot;
    int frame = 0;
    host.onFrameDrawn = [&] {
        // Reads the pixels inside the callback of the last frame; if that frame is never drawn,
        // shot stays null and the callers' ASSERT catches it.
        if (++frame == kFrames)
            shot = host.GetRenderer().ReadPixels();
    };
    VirtualClock clock;
    FrameLoop loop(scene, clock);
    loop.StepFrames(kFrames, 1.0 / 60.0);
    host.Detach();
    return shot;
}

TEST(GoldenImage, GallerySampleLooksAsCommitted) {
    ImagePtr shot = RenderGallery();
    ASSERT_TRUE(shot);
    const char* update = std::getenv("BB_UPDATE_GOLDEN");
    if (update != nullptr && *update == '1') {
        ASSERT_TRUE(shot->SavePng(kGolden));
        // Skipping also leaves the test here, so a rewritten picture is not reported as a passed
        // comparison.
        GTEST_SKIP() << "golden image rewritten: " << kGolden;
    }
    ImagePtr golden = Image::Load(kGolden);
    ASSERT_TRUE(golden) << "missing " << kGolden << " (BB_UPDATE_GOLDEN=1 writes it)";
    // The loops index both pictures with the same x and y, so the sizes must agree first.
    ASSERT_EQ(golden->Width(), shot->Width());
    ASSERT_EQ(golden->Height(), shot->Height());
    int different = 0;
    for (int y = 0; y < shot->Height(); ++y) {
        for (int x = 0; x < shot->Width(); ++x) {
            Color a = shot->PixelAt(x, y), b = golden->PixelAt(x, y);
            float worst =
                std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            // The worst channel decides: a difference of 0.1 is 25.5 steps and counts, 0.09 is
            // 22.95 and does not. Alpha is not compared.
            if (worst * 255.0f > kChannelTolerance)
                ++different;
        }
    }
    double share = static_cast<double>(different) / (shot->Width() * shot->Height());
    if (share > kMaxDifferentShare) {
        auto actual = std::filesystem::temp_directory_path() / "gallery_actual.png";
        // Keeps the failing picture in the temp folder, where the next failure overwrites it.
        shot->SavePng(actual);
        ADD_FAILURE() << different << " pixels differ (" << share * 100
                      << "%); this run's picture: " << actual;
    }
}

TEST(GoldenImage, SameFramesGiveTheSamePicture) {
    ImagePtr a = RenderGallery();
    ImagePtr b = RenderGallery();
    ASSERT_TRUE(a && b);
    int different = 0;
    // Every second pixel in both directions, 180 x 370 samples, keeps the check quick.
    for (int y = 0; y < a->Height(); y += 2) {
        for (int x = 0; x < a->Width(); x += 2)
            different += a->PixelAt(x, y) == b->PixelAt(x, y) ? 0 : 1;
    }
    EXPECT_EQ(different, 0);
}

}  // namespace
}  // namespace engine
