// frame_phase.h -- the points of a frame where engine systems (physics, rendering,
// tweens, input) hook in, so the scene never depends on them.
//
// One frame, in order:
//   FrameStart hooks (input polling)
//   pending Start calls
//   for each fixed step: BeforeFixedStep hooks, FixedUpdate, FixedStep hooks (the
//     physics step and its contact calls), routines waiting for a fixed step
//   pending Start calls, BeforeUpdate hooks, Update, routines, AfterUpdate hooks
//     (tweens), PostUpdate, AfterPostUpdate hooks (rendering)
//   end of frame: delayed and deferred destroys, FrameEnd hooks
#pragma once

namespace engine {

enum class FramePhase {
    FrameStart,
    BeforeFixedStep,
    FixedStep,
    BeforeUpdate,
    AfterUpdate,
    AfterPostUpdate,
    FrameEnd,
};

// Orders within a phase (lower first). Engine modules use these; anything else picks
// a value between them.
namespace system_order {
constexpr int kInput = -100;
constexpr int kPhysics = 0;
constexpr int kTweens = 0;
constexpr int kAnimation = 100;
constexpr int kRender = 1000;
}  // namespace system_order

}  // namespace engine
