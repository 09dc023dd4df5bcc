// tweens.h -- making tweens: generic getter/setter tweens, Transform shortcuts,
// punches, shakes, jumps and sequences, and stopping tweens by target.
//
//   engine::tween::Move(t, {0, 5, 0}, 0.5f).SetEase(engine::Ease::InOutQuad).OnComplete(done);
//   engine::tween::To(scene, [img] { return img->alpha; }, [img](float a) { img->alpha = a; },
//                     0.0f, 0.3f, imageHandle);   // tie to a handle: ends if it goes
//   engine::Tween s = engine::tween::NewSequence(scene);
//   s.Append(a).Join(b).Append(c);                 // a and b together, then c
//   engine::tween::Kill(target, /*complete*/ true);
//
// Getters and setters may capture raw pointers only when a target handle is given:
// the tween checks the target before every call.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace engine::tween {

enum class RotateMode {
    Fast,           // the shortest way round (at most 180 degrees per axis)
    FastBeyond360,  // straight to the given angles, full turns included
};

enum class ShakeMode {
    Standard,     // each shake turns away from the previous by 180 +- randomness
    FullyRandom,  // each shake picks any direction
};

// Defaults of punches and shakes.
constexpr int kDefaultVibrato = 10;
constexpr float kDefaultElasticity = 1.0f;
constexpr float kDefaultShakeRandomness = 90.0f;

// [SECTION] generic
Tween To(Scene& scene, std::function<float()> get, std::function<void(float)> set, float end,
         float duration, Handle<Object> target = {});
Tween To(Scene& scene, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
         float duration, Handle<Object> target = {});
Tween To(Scene& scene, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
         float duration, Handle<Object> target = {});
Tween To(Scene& scene, std::function<Color()> get, std::function<void(Color)> set, Color end,
         float duration, Handle<Object> target = {});
// Only the alpha of a colour moves.
Tween ToAlpha(Scene& scene, std::function<Color()> get, std::function<void(Color)> set,
              float endAlpha, float duration, Handle<Object> target = {});
// Euler angles in degrees.
Tween ToRotation(Scene& scene, std::function<Vector3()> get, std::function<void(Vector3)> set,
                 Vector3 end, float duration, RotateMode mode, Handle<Object> target = {});
// Moves away by `punch` and springs back to where it began, `vibrato` swings in all.
// `elasticity` in [0, 1]: how far the swings go past the start on the way back.
Tween Punch(Scene& scene, std::function<Vector3()> get, std::function<void(Vector3)> set,
            Vector3 punch, float duration, int vibrato = kDefaultVibrato,
            float elasticity = kDefaultElasticity, Handle<Object> target = {});
// Shakes around where it began (in x and y) and ends there. `vibrato`: shakes per
// second; `randomness`: degrees 0-180.
Tween Shake(Scene& scene, std::function<Vector3()> get, std::function<void(Vector3)> set,
            float duration, Vector3 strength, int vibrato = kDefaultVibrato,
            float randomness = kDefaultShakeRandomness, bool fadeOut = true,
            ShakeMode mode = ShakeMode::Standard, Handle<Object> target = {});
// An empty sequence to Append / Join / Insert into.
Tween NewSequence(Scene& scene);

// [SECTION] Transform shortcuts (the transform is the target)
Tween Move(Transform& t, Vector3 end, float duration);
Tween LocalMove(Transform& t, Vector3 end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween Scale(Transform& t, Vector3 end, float duration);
Tween Scale(Transform& t, float end, float duration);
Tween Rotate(Transform& t, Vector3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, Vector3 endDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = kDefaultVibrato,
                 float elasticity = kDefaultElasticity);
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = kDefaultVibrato,
                    float elasticity = kDefaultElasticity);
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = kDefaultVibrato,
                    float randomness = kDefaultShakeRandomness, bool fadeOut = true,
                    ShakeMode mode = ShakeMode::Standard);
Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = kDefaultVibrato,
                    float randomness = kDefaultShakeRandomness, bool fadeOut = true,
                    ShakeMode mode = ShakeMode::Standard);
// Jumps `jumps` times of `height` while moving to `end` (world or local position).
Tween Jump(Transform& t, Vector3 end, float height, int jumps, float duration);
Tween LocalJump(Transform& t, Vector3 end, float height, int jumps, float duration);

// [SECTION] by target
// Kills every tween (and sequence) whose target is `target`; returns how many.
int Kill(Handle<Object> target, bool complete = false);
int Complete(Handle<Object> target);
void KillAll(Scene& scene, bool complete = false);
int ActiveCount(Scene& scene);

}  // namespace engine::tween
