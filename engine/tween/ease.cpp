// ease.cpp -- the classic polynomial, sine, exponential, circular, elastic, back and
// bounce curves.
#include "engine/tween/ease.h"

#include <cmath>
#include <cstring>

#include "engine/core/math.h"

namespace engine {
namespace {

// Maps linear progress to eased progress with pure functions and no state. Evaluate settles both
// ends, then picks a curve; many are built from an in curve, with the out form as its mirror 1 -
// in(1 - t) and the in-out form joined by InOut. Bounce and elastic are written as out curves and
// mirrored the other way. A new Ease needs a case in Evaluate and a row in kNames, since without
// them it runs as linear and prints as "Linear".
constexpr float kHalfPi = kPi * 0.5f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine around 1 that fades by 2^(-10t). The explicit ends matter: at t = 1 the formula gives
// about 1.0005, which would leave a tween just off its target.
float OutElastic(float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // A quarter period of shift makes the sine -1 at t = 0, which cancels the + 1 and starts the
    // curve at 0.
    constexpr float s = kElasticPeriod / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / kElasticPeriod) + 1.0f;
}

struct Named {
    const char* name;
    Ease ease;
};
// Read in both directions, by TryParseEase and ToString, so each name and each value should appear
// once.
constexpr Named kNames[] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};

// In-out from an in curve: first half the in curve, second half its mirror.
template <class F>
float InOut(F in, float t) {
    // With a square in curve, t = 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 =
    // 0.875. The halves meet at 0.5 because the in curves reach 1 at 1.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

}  // namespace

// The early returns make the ends exact for each curve and keep t strictly between 0 and 1 for the
// formulas below.
float Evaluate(Ease ease, float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // Returns a callable because InOut needs a function to call with its own argument; outPow is
    // evaluated on the spot.
    auto inPow = [](int n) { return [n](float x) { return Power(x, n); }; };
    auto outPow = [](int n, float x) { return 1.0f - Power(1.0f - x, n); };
    // The power alone gives about 0.001 at x = 0, so that point is returned as 0 directly.
    auto inExpo = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (x - 1.0f)); };
    // Needs x within [0, 1], or the square root gets a negative number; the early returns and the
    // halving in InOut ensure it.
    auto inCirc = [](float x) { return 1.0f - std::sqrt(1.0f - x * x); };
    // Negative until x is about 0.63, which is the pull back before the move: x = 0.5 gives about
    // -0.088.
    auto inBack = [](float x) { return x * x * ((kBackOvershoot + 1.0f) * x - kBackOvershoot); };
    auto inElastic = [](float x) { return 1.0f - OutElastic(1.0f - x); };
    auto inBounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };
    auto inSine = [](float x) { return 1.0f - std::cos(x * kHalfPi); };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return inSine(t);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            // The cosine falls from 1 to -1, so this rises from 0 to 1; t = 0.25 gives about
            // 0.146.
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return outPow(2, t);
        case Ease::InOutQuad:
            return InOut(inPow(2), t);
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return outPow(3, t);
        case Ease::InOutCubic:
            return InOut(inPow(3), t);
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return outPow(4, t);
        case Ease::InOutQuart:
            return InOut(inPow(4), t);
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return outPow(5, t);
        case Ease::InOutQuint:
            return InOut(inPow(5), t);
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return 1.0f - inExpo(1.0f - t);
        case Ease::InOutExpo:
            return InOut(inExpo, t);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return 1.0f - inCirc(1.0f - t);
        case Ease::InOutCirc:
            return InOut(inCirc, t);
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOut(inElastic, t);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return 1.0f - inBack(1.0f - t);
        case Ease::InOutBack:
            return InOut(inBack, t);
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(inBounce, t);
    }
    // Reached for a value outside the enumerators, which then runs as linear.
    return t;
}

// The match is exact, including case. On null or an unknown name, out is left untouched, so a
// caller can preset its default.
bool TryParseEase(const char* name, Ease& out) {
    if (!name)
        return false;
    for (const Named& n : kNames) {
        if (std::strcmp(n.name, name) == 0) {
            out = n.ease;
            return true;
        }
    }
    return false;
}

// The text is a string literal, so it needs no freeing and stays valid.
const char* ToString(Ease ease) {
    for (const Named& n : kNames) {
        if (n.ease == ease)
            return n.name;
    }
    return "Linear";
}

}  // namespace engine
