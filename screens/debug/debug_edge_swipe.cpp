// debug_edge_swipe.cpp -- the swipe test and the pointer it reads.
#include "screens/debug/debug_edge_swipe.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace Corvane::DebugModule {

namespace {

// Both vectors must have length 1, so that the dot product is the cosine. Rounding can push it
// just past 1, where acos gives NaN; hence the clamp. The result is 0 to 180, without a sign.
float AngleDegrees(engine::Vector2 u, engine::Vector2 axis) {
    const float dot = std::clamp(u.x * axis.x + u.y * axis.y, -1.0f, 1.0f);
    return std::acos(dot) * 180.0f / 3.14159265358979f;
}

}  // namespace

// On a 1440 x 2960 screen the limits are 144 and 1296 across, 296 and 2664 up.
void DebugEdgeSwipe::SetScreenSize(engine::Vector2 size) {
    _screen = size;
    _sideLeft = size.x * EdgeFraction;
    _sideRight = size.x * (1.0f - EdgeFraction);
    _sideBottom = size.y * EdgeFraction;
    _sideTop = size.y * (1.0f - EdgeFraction);
}

void DebugEdgeSwipe::Start() {
    SetScreenSize(engine::RenderSystem::Of(GetScene()).ScreenSize());
}

void DebugEdgeSwipe::Update() {
    const engine::Input* input = engine::ui::UiSystem::Of(GetScene()).GetInput();
    if (!input)
        return;
    const engine::Vector2 screen = engine::RenderSystem::Of(GetScene()).ScreenSize();
    // Checked before the pointer is flipped, because the flip uses the stored height.
    if (screen.x != _screen.x || screen.y != _screen.y)
        SetScreenSize(screen);
    // The pointer comes y down; the swipe is measured y up.
    engine::Vector2 p = input->PointerPosition();
    p.y = _screen.y - p.y;
    const float now = GetTime().UnscaledTime();
    // Press goes before Release, so a press and release seen in one frame still form a pair with
    // the right start.
    if (input->PointerWentDown())
        Press(p, now);
    if (input->PointerReleased())
        Release(p, now);
}

void DebugEdgeSwipe::Press(engine::Vector2 position, float time) {
    _startPosition = position;
    _swipeStartTime = time;
    _pressed = true;
}

// Judges the finished swipe by length, then speed, then direction and starting edge. A release
// without a press is ignored, as the stored start would be an old one.
void DebugEdgeSwipe::Release(engine::Vector2 position, float time) {
    if (!_pressed)
        return;
    _pressed = false;
    const engine::Vector2 d{position.x - _startPosition.x, position.y - _startPosition.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float elapsed = time - _swipeStartTime;
    if (length <= MinSwipeDist)
        return;
    // A release in the same frame as its press is as fast as a swipe can be.
    if (elapsed > 0.0f && length / elapsed <= MinVelocity)
        return;
    // The length is over MinSwipeDist by now, so it cannot be zero.
    const engine::Vector2 u{d.x / length, d.y / length};
    const float a = AngleDegrees(u, {1.0f, 0.0f});
    // One angle serves both directions: near 0 is right, near 180 is left. A move of {-300, 50}
    // gives about 170.5, which is 9.5 off the axis, and counts if it began beyond the right limit.
    if (a < AngleRange && _startPosition.x < _sideLeft) {
        OnSwipeFromRightCallback.Invoke();
    } else if (180.0f - a < AngleRange && _startPosition.x > _sideRight) {
        OnSwipeFromLeftCallback.Invoke();
    } else {
        // A sideways swipe that began away from the edges also gets here, but is at least 60
        // degrees off the vertical and raises nothing.
        const float b = AngleDegrees(u, {0.0f, 1.0f});
        if (b < AngleRange && _startPosition.y < _sideBottom)
            OnSwipeFromTopCallback.Invoke();
        else if (180.0f - b < AngleRange && _startPosition.y > _sideTop)
            OnSwipeFromBottomCallback.Invoke();
    }
}

}  // namespace Corvane::DebugModule
