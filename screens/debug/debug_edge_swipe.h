// debug_edge_swipe.h -- a quick swipe that starts at a screen edge: fast enough (over
// MinVelocity pixels a second), long enough (over MinSwipeDist pixels) and within AngleRange
// degrees of the axis. Reads the primary pointer every frame; positions are in screen pixels,
// y up.
#pragma once

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace Corvane::DebugModule {

class DebugEdgeSwipe final : public engine::Component {
public:
    static constexpr float AngleRange = 30.0f;    // degrees
    static constexpr float MinSwipeDist = 50.0f;  // pixels
    static constexpr float EdgeFraction = 0.1f;   // of the screen, on each side
    float MinVelocity = 1000.0f;                  // pixels per second

    // Named for the callback each swipe raises: a swipe to the right, starting at the left
    // edge, raises OnSwipeFromRightCallback; one to the left from the right edge
    // OnSwipeFromLeftCallback; upwards from the bottom OnSwipeFromTopCallback; downwards from
    // the top OnSwipeFromBottomCallback.
    engine::Event<> OnSwipeFromLeftCallback;
    engine::Event<> OnSwipeFromRightCallback;
    engine::Event<> OnSwipeFromTopCallback;
    engine::Event<> OnSwipeFromBottomCallback;

    DebugEdgeSwipe() = default;
    DebugEdgeSwipe(const DebugEdgeSwipe&) = delete;

    // The edges follow the screen; the frame's screen is read on Start and when it changes.
    void SetScreenSize(engine::Vector2 size);
    // The primary pointer (y up) at unscaled `time` seconds.
    void Press(engine::Vector2 position, float time);
    void Release(engine::Vector2 position, float time);

    void Start() override;
    void Update() override;

private:
    engine::Vector2 _screen{0.0f, 0.0f};
    float _sideLeft = 0.0f, _sideRight = 0.0f, _sideBottom = 0.0f, _sideTop = 0.0f;
    engine::Vector2 _startPosition{0.0f, 0.0f};
    float _swipeStartTime = 0.0f;
    bool _pressed = false;
};

}  // namespace Corvane::DebugModule
