// launched_damage.h -- what the launched objects and the bomber take from a piece: a fraction
// of its own maximum health, rounded up, with a smaller fraction for bosses.
#pragma once

#include <cmath>

#include "gameplay/board/piece.h"

namespace Ombrel::Gameplay {

struct LaunchedDamage {
    float normal = 0.0f;
    float boss = 0.0f;
};

struct LaunchedDamages {
    static constexpr LaunchedDamage ROCKET{0.67f, 0.22333334f};
    static constexpr LaunchedDamage LASER{0.8f, 0.26666668f};
    static constexpr LaunchedDamage MINE{0.8f, 0.08f};
    // The bomber's bombs: bosses take a third.
    static constexpr float BOMBER = 0.34f;
    static constexpr LaunchedDamage BOMB{BOMBER, 0.33333334f * BOMBER};
};

// Single-precision on purpose: the designer's factors are tuned to land on whole numbers.
inline int DamageFor(const Piece& piece, LaunchedDamage factors) {
    const float f = piece.isBoss ? factors.boss : factors.normal;
    return static_cast<int>(std::ceil(f * static_cast<float>(piece.MaxHealth())));
}

}  // namespace Ombrel::Gameplay
