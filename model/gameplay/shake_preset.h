// shake_preset.h -- a camera shake tuned by the designers (played by the presentation layer).
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace Ombrel::Model::Gameplay {

struct ShakePreset {
    std::string name;          // asset name
    float duration = 0.0f;     // seconds
    float strength = 3.0f;     // world units
    int vibrato = 10;          // oscillations over the duration
    float randomness = 90.0f;  // degrees
    bool fadeOut = true;

    // Ends (completing) every tween on the scene's main camera, then shakes its position in
    // fully random directions. Nothing without a main camera. Defined in model_gameplay_shake,
    // so the rules above stay free of the renderer.
    void Shake(engine::Scene& scene) const;
};

}  // namespace Ombrel::Model::Gameplay
