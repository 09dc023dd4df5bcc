// input_test.cpp -- the primary pointer, touches and keys frame by frame.
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Feeds pointer, touch, key and text events into an Input and checks what it reports frame by
// frame. One-frame facts such as a press, a release or typed text last until BeginFrame, while
// held state and positions carry over. BeginFrame therefore has to come before a new frame's
// events; called after them, it would wipe them unseen.
TEST(Input, PointerGoesDownIsHeldAndIsReleased) {
    Input input;
    input.PointerDown({10, 20});
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_TRUE(input.PointerHeld());
    input.BeginFrame();
    EXPECT_FALSE(input.PointerWentDown());
    EXPECT_TRUE(input.PointerHeld());
    input.PointerMove({30, 40});
    EXPECT_EQ(input.PointerPosition(), Vector2(30, 40));
    input.BeginFrame();
    input.PointerUp({31, 41});
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
    input.BeginFrame();
    EXPECT_FALSE(input.PointerReleased());
}

TEST(Input, TapWithinOneFrameReportsDownAndRelease) {
    Input input;
    input.PointerDown({1, 1});
    input.PointerUp({1, 1});
    // Press and release are kept as separate facts, so a tap that starts and ends between two
    // frames is not lost.
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
}

TEST(Input, FirstFingerDrivesThePointerAndTouchesAreListed) {
    Input input;
    input.TouchDown(7, {5, 5});
    input.TouchDown(8, {50, 50});
    EXPECT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.PointerPosition(), Vector2(5, 5));
    input.BeginFrame();
    input.TouchMove(8, {60, 50});  // second finger does not move the pointer
    EXPECT_EQ(input.PointerPosition(), Vector2(5, 5));
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Moved);
    // The delta is the new position minus the old: 60 - 50 = 10 across, 0 down.
    EXPECT_EQ(input.Touches()[1].delta, Vector2(10, 0));
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
    input.TouchUp(7, {6, 6});
    EXPECT_TRUE(input.PointerReleased());
    // A lifted finger stays listed as Ended for the rest of the frame so callers can see it; the
    // next BeginFrame removes it and leaves only finger 8.
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.Touches().size(), 1u);
}

TEST(Input, KeysCountOnePressPerStroke) {
    Input input;
    input.KeyDown(Key::Escape);
    EXPECT_TRUE(input.BackPressed());
    input.BeginFrame();
    input.KeyDown(Key::Escape);  // auto-repeat while held
    EXPECT_FALSE(input.BackPressed());
    EXPECT_TRUE(input.KeyHeld(Key::Escape));
    input.KeyUp(Key::Escape);
    input.BeginFrame();
    input.KeyDown(Key::Back);
    // Escape and Back both count as the back press.
    EXPECT_TRUE(input.BackPressed());
}

TEST(Input, TypedTextLastsOneFrame) {
    Input input;
    input.TextEntered("ab");
    input.TextEntered("ç");
    EXPECT_EQ(input.TypedText(), "abç");
    input.BeginFrame();
    EXPECT_TRUE(input.TypedText().empty());
}

}  // namespace
}  // namespace engine
