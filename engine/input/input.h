// input.h -- this frame's pointer, touches and keys. The platform backend feeds it
// from SDL events; tests feed it directly. Screen points are pixels of the game
// area, origin lower-left, y up (see Display).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;  // stable while the finger is down
    Vector2 position;
    Vector2 delta;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Back, Return, Backspace, Delete, Left, Right, Home, End, Tab, Space };

class Input {
public:
    // The touch id the mouse gets when it stands in for a finger (desktop play).
    static constexpr int kMouseTouchId = -2;

    // Starts a new frame: clears the went-down / released flags, the typed text and
    // the ended touches, and makes held touches stationary. The loop calls this
    // before feeding the frame's events.
    void BeginFrame();

    // [Feeding] The primary pointer: the left mouse button or the first finger down.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void TouchDown(int id, Vector2 position);
    void TouchMove(int id, Vector2 position);
    void TouchUp(int id, Vector2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void TextEntered(const std::string& utf8);
    // Window focus lost: everything held is let go.
    void ReleaseAll();

    // [Queries]
    bool PointerWentDown() const { return _pointerDown; }
    bool PointerHeld() const { return _pointerHeld; }
    bool PointerReleased() const { return _pointerUp; }
    Vector2 PointerPosition() const { return _pointerPosition; }
    // Touches of this frame (ended ones included for the frame they ended in).
    const std::vector<Touch>& Touches() const { return _touches; }
    bool KeyWentDown(Key key) const;
    bool KeyHeld(Key key) const;
    // Escape on desktop, the back button on phones: back and pause.
    bool BackPressed() const { return KeyWentDown(Key::Escape) || KeyWentDown(Key::Back); }
    // Text typed this frame (UTF-8), for focused text fields.
    const std::string& TypedText() const { return _typed; }

private:
    struct KeyState {
        Key key;
        bool held;
        bool down;
    };
    KeyState* Find(Key key);
    const KeyState* Find(Key key) const;

    bool _pointerDown = false;
    bool _pointerHeld = false;
    bool _pointerUp = false;
    Vector2 _pointerPosition;
    int _pointerTouch = -1;  // finger driving the primary pointer, -1 for the mouse or none
    std::vector<Touch> _touches;
    std::vector<KeyState> _keys;
    std::string _typed;
};

}  // namespace engine
