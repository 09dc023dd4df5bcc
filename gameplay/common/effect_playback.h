// effect_playback.h -- playing a one-shot effect object: its animator's "Play" state and the
// sound its template names. The caller waits the returned seconds when it must.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Ombrel::Gameplay {

// The sound event an effect plays each time it is played (or, with `onStart`, once when it
// first runs: rockets, beams and other objects nobody plays).
class EffectSound final : public engine::Component {
public:
    std::string event;
    bool onStart = false;

    void Start() override;
    void Play();
};

// Starts the effect on `fx` (or its children) and returns how long one pass lasts; 0 without
// an animator.
float PlayEffect(engine::SceneObject& fx);

}  // namespace Ombrel::Gameplay
