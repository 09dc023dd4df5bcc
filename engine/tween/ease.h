// ease.h -- the easing curves of tweens: Evaluate(ease, t) maps linear progress t in
// [0, 1] to eased progress (0 -> 0, 1 -> 1; elastic and back curves overshoot).
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a new tween gets.
constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the Back curves and period of the Elastic ones (fraction of the tween).
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

float Evaluate(Ease ease, float t);

// "OutQuad" -> Ease::OutQuad for designer data; false when unknown.
bool TryParseEase(const char* name, Ease& out);
const char* ToString(Ease ease);

}  // namespace engine
