// event_pump_test.cpp -- SDL events become input and application events.
#include "engine/platform/event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Feeds hand-made SDL events through an EventPump and checks the two places where results appear:
// the returned AppEvents and the shared Input. The fixture gives each test a new headless display,
// input and pump. State in the pump and the input carries over from one Send to the next, so the
// order of events matters, and a test calls BeginFrame itself when it needs a new input frame.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        DisplayConfig config;
        config.headless = true;
        // 144 x 296 has exactly the game's aspect, so there are no bars and window x equals screen
        // x.
        config.width = 144;
        config.height = 296;
        display = Display::Create(config);
    }
    SDL_Event Window(Uint8 what) {
        // Zeroing the event keeps unset fields from reaching the pump as random values.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    std::vector<AppEvent> Send(const SDL_Event& e) {
        // A new list for each call, so a test sees just the events caused by this one SDL event.
        std::vector<AppEvent> out;
        pump.Handle(e, *display, input, out);
        return out;
    }
    std::unique_ptr<Display> display;
    Input input;
    EventPump pump;
};

TEST_F(EventPumpTest, CloseIsQuitAndMinimiseOrFocusLossPausesOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), std::vector<AppEvent>{AppEvent::Quit});
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_FOCUS_LOST)), std::vector<AppEvent>{AppEvent::Pause});
    EXPECT_TRUE(Send(Window(SDL_WINDOWEVENT_MINIMIZED)).empty());  // already paused
    EXPECT_TRUE(Send(Window(SDL_WINDOWEVENT_RESTORED)).empty());   // still unfocused
    // Resume comes once the focus is back too; restoring the window was not enough.
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED)), std::vector<AppEvent>{AppEvent::Resume});
}

TEST_F(EventPumpTest, MouseBecomesThePrimaryPointerInScreenPoints) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 6;
    Send(down);
    EXPECT_TRUE(input.PointerWentDown());
    // y is flipped within the 296 px height: 296 - 6 = 290.
    EXPECT_EQ(input.PointerPosition(), Vector2(10, 290));
    // The copy keeps the button and position, so just the type has to change.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Send(up);
    EXPECT_TRUE(input.PointerReleased());
}

TEST_F(EventPumpTest, MouseAsTouchShowsAsAFingerAndStillDrivesThePointer) {
    pump.SetMouseAsTouch(true);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 6;
    Send(down);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].id, Input::kMouseTouchId);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.PointerWentDown());
    // Ends the frame of the press; without it the touch would not have gone from Began to a later
    // phase in a frame of its own.
    input.BeginFrame();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 20;
    move.motion.y = 6;
    Send(move);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.PointerPosition(), Vector2(20, 290));
    input.BeginFrame();
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 20;
    Send(up);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.PointerReleased());
    input.BeginFrame();
    Send(move);  // hovering moves the pointer only
    EXPECT_TRUE(input.Touches().empty());
}

TEST_F(EventPumpTest, EscapeIsBackAndTextIsTyped) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Send(key);
    EXPECT_TRUE(input.BackPressed());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array of UTF-8 bytes, so the copy is bounded by its size and
    // ends in a null.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é");
    Send(text);
    EXPECT_EQ(input.TypedText(), "é");
}

TEST_F(EventPumpTest, FocusLossReleasesAHeldPointer) {
    input.PointerDown({5, 5});
    // Moves the press into an earlier frame, so the pointer is held, not newly down, when focus
    // goes.
    input.BeginFrame();
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(input.PointerHeld());
    // The loss counts as a release, so code waiting for the pointer to come up still gets its
    // signal.
    EXPECT_TRUE(input.PointerReleased());
}

}  // namespace
}  // namespace engine
