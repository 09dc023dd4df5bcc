// scene_of.h -- the scene a machine runs in (its routine host's), and the audio manager
// of that scene, for behaviours that touch scene-wide things.
#pragma once

#include "engine/scene/scene.h"
#include "framework/msm/imsm.h"
#include "framework/util/routine_runner.h"
#include "presentation/audio/sfx_manager.h"

namespace Ombrel::Controllers {

inline engine::Scene* SceneOf(Util::ModularStateMachine::IMSM& machine) {
    Util::RoutineRunner* runner = machine.GetRoutineRunner();
    return runner ? &runner->GetScene() : nullptr;
}

inline Util::SfxManager* SfxOf(Util::ModularStateMachine::IMSM& machine) {
    engine::Scene* scene = SceneOf(machine);
    return scene ? Util::SfxManager::Instance(*scene) : nullptr;
}

}  // namespace Ombrel::Controllers
