// camera_shake.cpp -- playing a designer's camera shake on the main camera.
#include "presentation/effects/camera_shake.h"

#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace Ombrel::Controllers::Effects {

void PlayCameraShake(const Model::Gameplay::ShakePreset& preset, engine::Scene& scene) {
    engine::Camera* camera = engine::Camera::Main(scene);
    if (!camera)
        return;
    engine::Transform& t = camera->GetTransform();
    // A shake still running would leave the camera off its place when the new one starts.
    engine::tween::Complete(&t);
    engine::tween::Kill(&t);
    engine::tween::ShakePosition(t, preset.duration, preset.strength, preset.vibrato,
                                 preset.randomness, preset.fadeOut,
                                 engine::tween::ShakeMode::FullyRandom);
}

}  // namespace Ombrel::Controllers::Effects
