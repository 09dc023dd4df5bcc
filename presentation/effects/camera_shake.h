// camera_shake.h -- playing a designer's shake preset on the scene's main camera.
#pragma once

#include "model/gameplay/shake_preset.h"

namespace engine {
class Scene;
}

namespace Ombrel::Controllers::Effects {

// Ends (completing) every tween on the scene's main camera, then shakes its position in fully
// random directions. Nothing without a main camera.
void PlayCameraShake(const Model::Gameplay::ShakePreset& preset, engine::Scene& scene);

}  // namespace Ombrel::Controllers::Effects
