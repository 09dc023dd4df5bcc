// input.cpp -- the per-frame input state.
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

// Turns pointer, touch, key and text events into state that can be polled during a frame.
// BeginFrame clears the previous frame's presses, releases, typed text and finished touches, so it
// has to run before the new events are fed in; held state carries over. A touch that lands while
// the pointer is free also drives the pointer until it lifts, so code that reads only the pointer
// works with fingers too.
void Input::BeginFrame() {
    _pointerDown = false;
    _pointerUp = false;
    _typed.clear();
    // Finished touches stay listed until now so that their last phase can be read for the rest of
    // that frame.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    for (KeyState& k : _keys)
        k.down = false;
}

void Input::PointerDown(Vector2 position) {
    _pointerDown = true;
    _pointerHeld = true;
    _pointerPosition = position;
}

void Input::PointerMove(Vector2 position) {
    _pointerPosition = position;
}

void Input::PointerUp(Vector2 position) {
    // A release without a press, such as one arriving after ReleaseAll, is not reported.
    if (!_pointerHeld)
        return;
    _pointerHeld = false;
    _pointerUp = true;
    _pointerPosition = position;
}

void Input::TouchDown(int id, Vector2 position) {
    _touches.push_back({id, position, {}, TouchPhase::Began});
    // Further fingers are tracked as touches but leave the pointer alone.
    if (!_pointerHeld) {
        _pointerTouch = id;
        PointerDown(position);
    }
}

void Input::TouchMove(int id, Vector2 position) {
    for (Touch& t : _touches) {
        if (t.id != id || t.phase == TouchPhase::Ended)
            continue;
        // Adds up, so several moves in one frame give their total.
        t.delta += position - t.position;
        t.position = position;
        // A new touch keeps Began for the whole frame even if it moves.
        if (t.phase != TouchPhase::Began)
            t.phase = TouchPhase::Moved;
    }
    if (id == _pointerTouch)
        PointerMove(position);
}

void Input::TouchUp(int id, Vector2 position) {
    for (Touch& t : _touches) {
        if (t.id != id || t.phase == TouchPhase::Ended)
            continue;
        t.delta += position - t.position;
        t.position = position;
        t.phase = TouchPhase::Ended;
    }
    if (id == _pointerTouch) {
        _pointerTouch = -1;
        PointerUp(position);
    }
}

Input::KeyState* Input::Find(Key key) {
    for (KeyState& k : _keys) {
        if (k.key == key)
            return &k;
    }
    return nullptr;
}

const Input::KeyState* Input::Find(Key key) const {
    for (const KeyState& k : _keys) {
        if (k.key == key)
            return &k;
    }
    return nullptr;
}

void Input::KeyDown(Key key) {
    KeyState* k = Find(key);
    if (k == nullptr) {
        _keys.push_back({key, true, true});
        return;
    }
    if (!k->held)
        k->down = true;  // key repeat does not count as a new press
    k->held = true;
}

void Input::KeyUp(Key key) {
    // down is left set, so a key pressed and released within one frame still counts as pressed.
    if (KeyState* k = Find(key))
        k->held = false;
}

void Input::TextEntered(const std::string& utf8) {
    _typed += utf8;
}

void Input::ReleaseAll() {
    PointerUp(_pointerPosition);
    // With no touch bound, later moves of the old finger no longer shift the pointer.
    _pointerTouch = -1;
    for (Touch& t : _touches)
        t.phase = TouchPhase::Canceled;
    for (KeyState& k : _keys)
        k.held = false;
}

bool Input::KeyWentDown(Key key) const {
    const KeyState* k = Find(key);
    return k != nullptr && k->down;
}

bool Input::KeyHeld(Key key) const {
    const KeyState* k = Find(key);
    return k != nullptr && k->held;
}

}  // namespace engine
