// auto_aim.h -- an automatic player for development runs: among candidate angles it picks the
// one whose preview paths meet the most enemy health. Deterministic for a seed.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace Ombrel::Gameplay {

class Player;

class AutoAim {
public:
    explicit AutoAim(std::uint32_t seed) : _random(seed) {}

    struct Choice {
        engine::Vector2 direction{0.0f, 1.0f};
        int health = 0;  // enemy health the paths meet
    };
    // Scores every candidate direction through the player's gun fan.
    Choice Choose(const Player& player);
    // Aims and fires at the chosen direction; false when the shooter refused.
    bool Shoot(Player& player);

    float minAngle = 16.0f;  // degrees above horizontal, both sides
    float step = 1.5f;       // degrees between candidates
    int bounces = 6;         // contacts looked ahead per path

private:
    std::mt19937 _random;
};

}  // namespace Ombrel::Gameplay
