// simple_gfx.h -- one-shot effects the match plays and waits for.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {
class Animator;
}

namespace Ombrel::Controllers::Effects {

class SimpleGfx : public engine::Component {
public:
    // Starts the effect; the routine that played it can co_await the answer.
    virtual engine::Wait Play() = 0;
};

// Plays an animator state; with `autoDestroy` its object goes once the state is over.
class SpriteGfx final : public SimpleGfx {
public:
    std::string Animation = "Play";
    bool autoDestroy = true;

    void Awake() override;
    engine::Wait Play() override;

    // Shared by every sprite effect: the length the most recently created one measured.
    static float SharedWaitSeconds() { return s_waitSeconds; }

private:
    engine::Handle<engine::Animator> _animator;
    std::int32_t _animationHash = 0;
    static inline float s_waitSeconds = 0.0f;
};

}  // namespace Ombrel::Controllers::Effects
