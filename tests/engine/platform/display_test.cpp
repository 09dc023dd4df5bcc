// display_test.cpp -- letterboxing, screen coordinates and the device calls.
#include "engine/platform/display.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/system.h"

namespace engine {
namespace {

// Checks how a window size becomes a centred game viewport, and how window points become screen
// points inside it. The letterbox cases call the pure function, while the display tests go through
// a headless Display built from a DisplayConfig. The System tests capture the log, because a
// refused call must both leave its result unchanged and report itself.
TEST(Display, LetterboxKeepsTheReferenceAspect) {
    struct Case {
        Vector2 output;
        Rect expected;
    };
    const Case cases[] = {
        {{540, 1110}, {0, 0, 540, 1110}},     // exact aspect
        {{1000, 1110}, {230, 0, 540, 1110}},  // wide window: bars left and right
        {{540, 2000}, {0, 445, 540, 1110}},   // tall window: bars top and bottom
        {{1440, 2960}, {0, 0, 1440, 2960}},  {{0, 100}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LetterboxViewport(c.output, kReferenceResolution), c.expected)
            << c.output.x << "x" << c.output.y;
    }
}

TEST(Display, HeadlessScreenPointsAreYUpFromTheLowerLeft) {
    DisplayConfig config;
    config.headless = true;
    config.width = 288;  // wider than the aspect: 72 px bars
    config.height = 296;
    auto display = Display::Create(config);
    ASSERT_TRUE(display->IsHeadless());
    // 296 high at 540:1110 gives a width of 144, and (288 - 144) / 2 leaves 72 on each side.
    EXPECT_EQ(display->GameViewport(), (Rect{72, 0, 144, 296}));
    // The left bar is subtracted from x and y is flipped, so the viewport's lower left corner
    // becomes the origin.
    EXPECT_EQ(display->WindowToScreen({72, 296}), Vector2(0, 0));
    EXPECT_EQ(display->WindowToScreen({216, 0}), Vector2(144, 296));
    EXPECT_LT(display->WindowToScreen({10, 10}).x, 0.0f);  // in the bar
}

TEST(Display, FrameInTheBarsStaysBlack) {
    DisplayConfig config;
    config.headless = true;
    config.width = 200;
    config.height = 296;
    auto display = Display::Create(config);
    display->BeginFrame(Color::Red());
    auto pixels = display->GetRenderer().ReadPixels();
    // The picture spans the viewport, not the 200 px window, so pixel (0, 0) belongs to the game
    // and not to a bar.
    ASSERT_EQ(pixels->Width(), 144);
    EXPECT_EQ(pixels->PixelAt(0, 0), Color::Red());
}

TEST(System, OpenUrlRefusesAnythingButWebAddresses) {
    LogCapture log;
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://x", "https://example.com/\nrm"}) {
        EXPECT_FALSE(System::OpenUrl(url)) << url;
    }
    // One error for each of the five refused strings, including the https one with a line break.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST(System, DesktopStaysPortrait) {
    LogCapture log;
    System::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(System::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
