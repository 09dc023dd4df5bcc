// event_pump.h -- drains SDL's event queue once a frame: input goes to Input,
// window life-cycle changes come back as AppEvents (a pause is reported once, however
// many of minimise / focus loss caused it).
#pragma once

#include <vector>

#include "engine/input/input.h"
#include "engine/platform/app_events.h"
#include "engine/platform/display.h"

union SDL_Event;

namespace engine {

class EventPump {
public:
    // Reads every pending event. Headless displays have no events; this returns none.
    std::vector<AppEvent> Pump(Display& display, Input& input);
    // Handles one event (split out so tests can push synthetic SDL events).
    void Handle(const SDL_Event& event, Display& display, Input& input, std::vector<AppEvent>& out);
    bool Paused() const { return _minimised || _unfocused; }
    // Starts or stops SDL's text input events for focused text fields.
    static void SetTextInput(bool on);
    // The left mouse button as a finger (Input::kMouseTouchId): it shows in the touch
    // list too, so touch-driven game code works on the desktop. Off by default.
    void SetMouseAsTouch(bool on) { _mouseAsTouch = on; }
    bool MouseAsTouch() const { return _mouseAsTouch; }

private:
    void UpdatePause(std::vector<AppEvent>& out);
    bool _minimised = false;
    bool _unfocused = false;
    bool _reportedPaused = false;
    bool _mouseAsTouch = false;
    bool _mouseTouchDown = false;
};

}  // namespace engine
