// aim_angles.h -- the angle rules of aiming. The angle of a direction is the unsigned angle in
// degrees (0..180) between it and the left-pointing unit vector.
#pragma once

#include "engine/core/math.h"

namespace Ombrel::Gameplay::AimAngles {

inline constexpr float MIN_ANGLE = 15.0f;  // degrees above horizontal, either side

float AngleFromLeft(engine::Vector2 direction);
// Pointing up, between 15 and 165 degrees, both included.
bool HasValidAngle(engine::Vector2 direction);
// Clamps a direction to the allowed cone: too flat (or zero) on the left gives 15 degrees above
// the left horizontal, too flat on the right its mirror; below the horizontal, the limit on its
// side. Others come back unchanged.
engine::Vector2 Clamp(engine::Vector2 direction);

}  // namespace Ombrel::Gameplay::AimAngles
