// event_pump.cpp -- SDL events to input and application events.
#include "engine/platform/event_pump.h"

#include <SDL.h>

namespace engine {

namespace {

// Drains SDL's queue and sorts each event into one of two outlets: calls on Input for mouse,
// finger, key and text events, or AppEvents returned to the caller for life-cycle changes. Pump
// loops over the queue and Handle does the sorting, with key codes going through a translation
// that rejects keys the game does not use. Minimise and focus state are kept apart and merged into
// one pause state, reported only when it changes. Mouse positions and finger positions both end up
// as screen points through the display.
bool ToKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
            key = Key::Escape;
            return true;
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Return;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_DELETE:
            key = Key::Delete;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_HOME:
            key = Key::Home;
            return true;
        case SDLK_END:
            key = Key::End;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        default:
            return false;
    }
}

Vector2 MousePoint(Display& display, int x, int y) {
    return display.WindowToScreen({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

std::vector<AppEvent> EventPump::Pump(Display& display, Input& input) {
    std::vector<AppEvent> out;
    // Returns before polling, so a headless run leaves SDL's queue untouched.
    if (display.IsHeadless())
        return out;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Handle(event, display, input, out);
    return out;
}

void EventPump::Handle(const SDL_Event& e, Display& display, Input& input,
                       std::vector<AppEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            // SDL can send both a window close and SDL_QUIT for one click on the close button, so
            // callers may see Quit twice and must accept that.
            out.push_back(AppEvent::Quit);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _minimised = true;
            UpdatePause(out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _minimised = false;
            UpdatePause(out);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _unfocused = true;
                    // The finger flag is dropped along with the input's release, so a button-up
                    // that arrives after focus loss goes to PointerUp and does not end the mouse
                    // finger a second time.
                    _mouseTouchDown = false;
                    input.ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _unfocused = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back(AppEvent::Quit);
                    break;
                default:
                    break;
            }
            // Runs after every window event, moves and resizes included; UpdatePause filters out
            // those that leave the pause state alone.
            UpdatePause(out);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL_TOUCH_MOUSEID marks mouse events SDL made from a touch. They are skipped because
            // the finger events below already deliver the same touch.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                Vector2 p = MousePoint(display, e.button.x, e.button.y);
                if (_mouseAsTouch) {
                    // A repeated press without a release sends no second TouchDown for the same
                    // id.
                    if (!_mouseTouchDown)
                        input.TouchDown(Input::kMouseTouchId, p);
                    _mouseTouchDown = true;
                } else {
                    input.PointerDown(p);
                }
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                Vector2 p = MousePoint(display, e.button.x, e.button.y);
                // Tests the finger that is down, not _mouseAsTouch, so a press that began as a
                // touch also ends as one if the mode is switched while the button is held.
                if (_mouseTouchDown) {
                    _mouseTouchDown = false;
                    input.TouchUp(Input::kMouseTouchId, p);
                } else {
                    input.PointerUp(p);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Vector2 p = MousePoint(display, e.motion.x, e.motion.y);
                // With no button held, motion stays a pointer move even in touch mode, since a
                // finger that is not down has nothing to move.
                if (_mouseTouchDown) {
                    input.TouchMove(Input::kMouseTouchId, p);
                } else {
                    input.PointerMove(p);
                }
            }
            break;
        case SDL_FINGERDOWN:
            // SDL's 64-bit finger id is narrowed to int the same way for down, motion and up, so
            // one finger keeps one id through its whole gesture.
            input.TouchDown(static_cast<int>(e.tfinger.fingerId),
                            display.NormalizedToScreen({e.tfinger.x, e.tfinger.y}));
            break;
        case SDL_FINGERMOTION:
            input.TouchMove(static_cast<int>(e.tfinger.fingerId),
                            display.NormalizedToScreen({e.tfinger.x, e.tfinger.y}));
            break;
        case SDL_FINGERUP:
            input.TouchUp(static_cast<int>(e.tfinger.fingerId),
                          display.NormalizedToScreen({e.tfinger.x, e.tfinger.y}));
            break;
        case SDL_KEYDOWN: {
            Key key;
            // key has no value until ToKey returns true; unmapped keys must not reach Input.
            if (ToKey(e.key.keysym.sym, key))
                input.KeyDown(key);
            break;
        }
        case SDL_KEYUP: {
            Key key;
            if (ToKey(e.key.keysym.sym, key))
                input.KeyUp(key);
            break;
        }
        case SDL_TEXTINPUT:
            // SDL delivers typed text as UTF-8, separate from the key events, so one key press can
            // produce both.
            input.TextEntered(e.text.text);
            break;
        default:
            break;
    }
}

void EventPump::UpdatePause(std::vector<AppEvent>& out) {
    bool paused = Paused();
    // Example: minimising and then losing focus gives one Pause. Restoring while still unfocused
    // reports nothing, and the Resume comes only once focus returns too.
    if (paused == _reportedPaused)
        return;
    _reportedPaused = paused;
    out.push_back(paused ? AppEvent::Pause : AppEvent::Resume);
}

// Static because SDL's text input state is global and not tied to a pump. SDL_TEXTINPUT events
// arrive only while it is on.
void EventPump::SetTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
