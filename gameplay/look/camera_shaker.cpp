// camera_shaker.cpp -- summed, fading shakes.
#include "gameplay/look/camera_shaker.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace Ombrel::Gameplay {

// Offsets its object's local position by the sum of the running shakes. Play queues a preset;
// PostUpdate ages the queue, turns each shake on its beats, drops finished ones and writes the
// rest position plus the offset, or the rest position alone once none is left.
void CameraShaker::Awake() { _rest = GetTransform().LocalPosition(); }

// Xorshift step scaled to [0, 1]; the seed must not be zero, or it would stay zero.
float CameraShaker::NextRandom() {
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

void CameraShaker::Play(const Model::Gameplay::ShakePreset& preset) {
    if (preset.duration <= 0.0f || preset.strength <= 0.0f)
        return;
    // During a shake the current position is already displaced, so the rest position is taken only
    // when none runs.
    if (_shakes.empty())
        _rest = GetTransform().LocalPosition();
    _shakes.push_back({preset, 0.0f, -1, {}});
}

void CameraShaker::PostUpdate() {
    if (_shakes.empty())
        return;
    const float dt = GetTime().DeltaTime();
    engine::Vector2 offset{};
    for (Shake& s : _shakes) {
        s.elapsed += dt;
        const float t = std::clamp(s.elapsed / s.preset.duration, 0.0f, 1.0f);
        // A new direction every beat, turned away from the last by 180 +- randomness.
        const int beats = std::max(1, s.preset.vibrato);
        // At t = 1 the product equals `beats`; the cap keeps the last beat.
        const int beat = std::min(beats - 1, static_cast<int>(t * static_cast<float>(beats)));
        if (beat != s.beat) {
            float angle;
            if (s.beat < 0) {
                angle = NextRandom() * 360.0f;
            } else {
                const float previous = std::atan2(s.direction.y, s.direction.x) * 57.29578f;
                angle = previous + 180.0f + (NextRandom() * 2.0f - 1.0f) * s.preset.randomness;
            }
            s.beat = beat;
            s.direction = {std::cos(angle * 0.017453292f), std::sin(angle * 0.017453292f)};
        }
        const float strength = s.preset.strength * (s.preset.fadeOut ? 1.0f - t : 1.0f);
        offset += s.direction * strength;
    }
    std::erase_if(_shakes, [](const Shake& s) { return s.elapsed >= s.preset.duration; });
    if (_shakes.empty())
        offset = {};
    GetTransform().SetLocalPosition({_rest.x + offset.x, _rest.y + offset.y, _rest.z});
}

}  // namespace Ombrel::Gameplay
