// camera_shaker.h -- plays the designers' shake presets on the match camera. Overlapping shakes
// add up around the camera's resting place, so it always settles where it was. Its own random
// numbers: shaking never disturbs the game's generator (seeded runs stay the same).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "model/gameplay/shake_preset.h"

namespace Ombrel::Gameplay {

class CameraShaker final : public engine::Component {
public:
    void Play(const Model::Gameplay::ShakePreset& preset);
    int ActiveCount() const { return static_cast<int>(_shakes.size()); }

    void Awake() override;
    void PostUpdate() override;

private:
    struct Shake {
        Model::Gameplay::ShakePreset preset;
        float elapsed = 0.0f;
        int beat = -1;
        engine::Vector2 direction;
    };
    float NextRandom();

    std::vector<Shake> _shakes;
    engine::Vector3 _rest;
    std::uint32_t _seed = 0x9E3779B9u;
};

}  // namespace Ombrel::Gameplay
