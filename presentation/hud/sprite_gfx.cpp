// sprite_gfx.cpp -- an animated sprite effect and its shared wait.
#include "presentation/hud/simple_gfx.h"

#include "engine/animation/animator.h"
#include "engine/core/format.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "framework/util/debug_log.h"

namespace Ombrel::Controllers::Effects {

namespace {

engine::Routine DestroyAfter(engine::SceneObject* object, float seconds) {
    // The handle lets the wait outlive the object: if something else destroys it meanwhile, Get
    // gives null and nothing is destroyed twice.
    const engine::Handle<engine::SceneObject> target = object;
    co_await engine::WaitForSeconds(seconds);
    if (engine::SceneObject* alive = target.Get())
        engine::Destroy(alive);
}

}  // namespace

// Measures the state layer 0 is in right now and overwrites the wait shared by every instance;
// without an animator that wait becomes zero.
void SpriteGfx::Awake() {
    _animator = GetComponent<engine::Animator>();
    _animationHash = engine::Animator::StringToHash(Animation);
    const float length = _animator ? _animator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    s_waitSeconds = length;
    Util::DebugLog::Write("clikp len: " + engine::ToText(length));
}

engine::Wait SpriteGfx::Play() {
    // Start time 0 rewinds the state, so playing again begins at its first frame.
    if (engine::Animator* animator = _animator.Get())
        animator->Play(_animationHash, 0, 0.0f);
    if (autoDestroy)
        StartRoutine(DestroyAfter(&GetObject(), s_waitSeconds));
    // Handed back even without an animator, so the caller can await it either way.
    return engine::WaitForSeconds(s_waitSeconds);
}

}  // namespace Ombrel::Controllers::Effects
