// tween_core.h -- internal: the state of one tween, sequences and the per-scene tween
// list. Included by the tween module and its tests only.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::detail {

struct TweenCore {
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.0f;  // one loop
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    Handle<Object> target;
    std::function<void()> onComplete;

    // State.
    bool active = true;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool completeFired = false;  // inside a sequence: OnComplete already called this pass
    bool nested = false;         // run by a sequence
    bool delayDone = false;
    float delayElapsed = 0.0f;
    float position = 0.0f;  // seconds into the loops, without the delay

    float FullDuration() const {
        return loops < 0 ? std::numeric_limits<float>::infinity()
                         : duration * static_cast<float>(loops);
    }
    bool TargetGone() const { return !target.IsNull() && !target.IsAlive(); }

    // Moves to `pos` seconds into the loops and applies the value there.
    virtual void GotoPosition(float pos);
    // Captures start values the first time the tween moves.
    virtual void Begin() {}
    // `eased` progress of this loop (after yoyo), `linear` progress, loops completed
    // for incremental offsets.
    virtual void Apply(float /*eased*/, float /*linear*/, int /*incrementLoops*/) {}
    virtual void MakeFrom();
    virtual bool IsSequence() const { return false; }

    void Advance(float dt);
    void Finish(bool callComplete);
};

void CallGuarded(const std::function<void()>& fn);

struct SequenceCore final : TweenCore {
    struct Child {
        std::shared_ptr<TweenCore> core;
        float start = 0.0f;
    };
    std::vector<Child> children;
    float end = 0.0f;        // where Append places the next child
    float lastStart = 0.0f;  // where Join places the next child
    float lastTime = 0.0f;
    int lastLoop = 0;

    SequenceCore() { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }
    void GotoPosition(float pos) override;
    void Add(std::shared_ptr<TweenCore> child, float at);
    void UpdateChildren(float time, bool reverse);
};

class TweenManager final : public SceneExtension {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;

    void Add(std::shared_ptr<TweenCore> core);
    void Update();
    int KillTarget(const Handle<Object>& target, bool complete);
    void KillAll(bool complete);
    int ActiveCount() const;
    Scene& GetScene() const { return _scene; }

private:
    Scene& _scene;
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    SystemRegistration _system;
};

}  // namespace engine::detail
