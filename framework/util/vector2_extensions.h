// vector2_extensions.h -- rotation of 2D vectors.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace Ombrel::Util {

struct Vector2Extensions {
    // Degrees to radians as the aiming code has always converted them; keeping the
    // truncated factor keeps rotated directions bit-for-bit stable.
    static constexpr float DEG_TO_RAD = 0.017453292f;

    // Counter-clockwise (x toward y) by `degrees`.
    static engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
        const float a = degrees * DEG_TO_RAD;
        const float c = std::cos(a);
        const float s = std::sin(a);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};

}  // namespace Ombrel::Util
