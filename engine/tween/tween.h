// tween.h -- a running tween or sequence, seen through a shared handle.
//
// Tweens are made by the functions of tweens.h, live in their scene's tween list and
// advance once per frame after Update (scaled game time unless SetUnscaled). A tween
// tied to a target (every Transform shortcut is) ends quietly, without OnComplete, once
// the target is destroyed. Every call on an empty or finished handle does nothing.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // odd loops run backwards
    Incremental,  // each loop continues from where the previous ended
};

constexpr int kInfiniteLoops = -1;

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    bool IsValid() const { return _core != nullptr; }
    // Not yet completed and not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;

    // Settings; call them right after making the tween (before its first frame).
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops >= 1, or kInfiniteLoops.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool unscaled = true);
    // Kill and Complete by target find it; a destroyed target ends the tween quietly.
    Tween& SetTarget(Handle<Object> target);
    Tween& OnComplete(std::function<void()> callback);
    // Runs from the given value to the current one; the target takes the given value now.
    Tween& From();
    // The given end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& Pause();
    Tween& Play();

    // Sequences only (an error is logged on a plain tween). A tween added to a sequence
    // is run by it and no longer on its own; its delay counts as a lead-in.
    Tween& Append(Tween tween);
    Tween& Join(Tween tween);  // starts with the previously added tween
    Tween& Insert(float atSeconds, Tween tween);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> callback);
    Tween& InsertCallback(float atSeconds, std::function<void()> callback);

    // Stops; with `complete` it first jumps to the end and calls OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Seconds without the delay; with loops unless `includeLoops` is false; infinite
    // loops answer -1.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    Handle<Object> Target() const;
    // A routine wait that ends in the frame after this tween stops being active.
    Wait Completion() const;

    bool operator==(const Tween& other) const { return _core == other._core; }

private:
    std::shared_ptr<detail::TweenCore> _core;
};

}  // namespace engine
