// shake_preset_shake.cpp -- playing a designer's camera shake on the main camera.
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "model/gameplay/shake_preset.h"

namespace Ombrel::Model::Gameplay {

void ShakePreset::Shake(engine::Scene& scene) const {
    engine::Camera* camera = engine::Camera::Main(scene);
    if (!camera)
        return;
    engine::Transform& t = camera->GetTransform();
    // A shake still running would leave the camera off its place when the new one starts.
    engine::tween::Complete(&t);
    engine::tween::Kill(&t);
    engine::tween::ShakePosition(t, duration, strength, vibrato, randomness, fadeOut,
                                 engine::tween::ShakeMode::FullyRandom);
}

}  // namespace Ombrel::Model::Gameplay
