// shake_preset.h -- a camera shake tuned by the designers (played by the presentation layer).
#pragma once

#include <string>

namespace Ombrel::Model::Gameplay {

struct ShakePreset {
    std::string name;          // asset name
    float duration = 0.0f;     // seconds
    float strength = 3.0f;     // world units
    int vibrato = 10;          // oscillations over the duration
    float randomness = 90.0f;  // degrees
    bool fadeOut = true;
};

}  // namespace Ombrel::Model::Gameplay
