// auto_finger.h -- the automatic aim played like a finger: it presses at the chosen point, holds
// while the aim lines show, and releases to fire, through the same input path as a player.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "gameplay/match/auto_aim.h"

namespace Ombrel::Gameplay {

class Player;

class AutoFinger {
public:
    explicit AutoFinger(std::uint32_t seed) : _aim(seed) {}

    // Once a frame while it is the player's turn; `now` in game seconds. Releases `holdSeconds`
    // after pressing.
    void Play(Player& player, float now, float holdSeconds);
    // Outside the player's turn: the next turn starts with a new press.
    void Lift() { _pressedAt = -1.0f; }

private:
    AutoAim _aim;
    float _pressedAt = -1.0f;
    engine::Vector2 _point;
};

}  // namespace Ombrel::Gameplay
