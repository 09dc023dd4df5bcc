// aim_angles.cpp -- angle tests of the aim.
#include "gameplay/shooting/aim_angles.h"

#include <algorithm>
#include <cmath>

#include "framework/util/vector2_extensions.h"

namespace Ombrel::Gameplay::AimAngles {

namespace {
bool IsZero(engine::Vector2 v) {
    return v.x == 0.0f && v.y == 0.0f;
}
}  // namespace

float AngleFromLeft(engine::Vector2 d) {
    const float len = d.Length();
    if (len <= 0.0f)
        return 0.0f;
    const float c = std::clamp(-d.x / len, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

bool HasValidAngle(engine::Vector2 d) {
    if (IsZero(d))
        return false;
    // The angle is unsigned: below the horizontal it mirrors the upward cone.
    if (d.y <= 0.0f)
        return false;
    // The clamped directions themselves sit on the limits: float rounding must not refuse them.
    constexpr float kSlack = 1e-3f;
    const float a = AngleFromLeft(d);
    return a >= MIN_ANGLE - kSlack && a <= 180.0f - MIN_ANGLE + kSlack;
}

engine::Vector2 Clamp(engine::Vector2 d) {
    using Util::Vector2Extensions;
    const float a = AngleFromLeft(d);
    const engine::Vector2 leftLimit =
        Vector2Extensions::Rotate(engine::Vector2::Left(), -MIN_ANGLE);
    const engine::Vector2 rightLimit =
        Vector2Extensions::Rotate(engine::Vector2::Right(), MIN_ANGLE);
    if (IsZero(d) || a < MIN_ANGLE)
        return leftLimit;
    if (a > 180.0f - MIN_ANGLE)
        return rightLimit;
    // A point a little under the shooter (the aim allows 0.1 below) points downward: the
    // nearer limit, never a shot into the floor. Straight down goes left, as zero does.
    if (d.y < 0.0f)
        return d.x > 0.0f ? rightLimit : leftLimit;
    return d;
}

}  // namespace Ombrel::Gameplay::AimAngles
