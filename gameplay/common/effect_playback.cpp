// effect_playback.cpp -- one-shot effects and their sounds.
#include "gameplay/common/effect_playback.h"

#include "gameplay/common/match_feedback.h"
#include "gameplay/common/sprite_animator.h"

namespace Ombrel::Gameplay {

// Plays an effect object's animation and sound together, with onStart deciding whether Start or
// PlayEffect triggers the sound.
void EffectSound::Start() {
    if (onStart)
        Play();
}

void EffectSound::Play() {
    if (!event.empty())
        MatchFeedback::Of(GetScene()).PlaySfx(event);
}

float PlayEffect(engine::SceneObject& fx) {
    if (auto* sound = fx.GetComponent<EffectSound>(); sound && !sound->onStart)
        sound->Play();
    auto* animator = fx.GetComponentInChildren<SpriteAnimator>(true);
    if (!animator)
        return 0.0f;
    // Play comes first because the length is read from whichever state is then current.
    animator->Play("Play");
    return animator->CurrentStateLength();
}

}  // namespace Ombrel::Gameplay
