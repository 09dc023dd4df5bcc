// tween.cpp -- advancing tweens, loops, sequences and the per-scene tween list.
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/tween/tween_core.h"

namespace engine {

namespace detail {

// Runs tweens over time. Each frame the manager calls Advance on its active cores; Advance uses up
// the delay, moves the position and passes it to GotoPosition, which finds the loop and applies
// the eased value. A sequence is itself a core that places its children by its own time, so the
// manager drops nested ones. Tween is a handle sharing the core, and its methods accept an empty
// handle. Completion callbacks run through one guard that logs exceptions, so a throwing callback
// does not stop the other tweens.
void CallGuarded(const std::function<void()>& fn) {
    if (!fn)
        return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween callback threw: ") + e.what());
    } catch (...) {
        Log::Exception("Tween callback threw");
    }
}

namespace {

struct LoopPoint {
    int loop = 0;
    float t = 0.0f;  // progress in the loop, [0, 1]
};

// Splits a position into a zero-based loop and the progress in it. With duration 2 and 3 loops,
// position 5 gives loop 2 at 0.5. At FullDuration() or beyond it answers the last loop at 1, not
// the start of a loop that does not exist.
LoopPoint Locate(const TweenCore& c, float pos) {
    LoopPoint p;
    if (c.loops >= 0 && pos >= c.FullDuration()) {
        p.loop = std::max(0, c.loops - 1);
        p.t = 1.0f;
        return p;
    }
    // Avoids dividing by zero below; a tween without length counts as being at its end.
    if (c.duration <= 0.0f) {
        p.t = 1.0f;
        return p;
    }
    p.loop = static_cast<int>(std::floor(pos / c.duration));
    // Rounding in the division could give one loop too many just before the end.
    if (c.loops >= 0)
        p.loop = std::min(p.loop, c.loops - 1);
    p.loop = std::max(p.loop, 0);
    p.t = std::clamp((pos - static_cast<float>(p.loop) * c.duration) / c.duration, 0.0f, 1.0f);
    return p;
}

}  // namespace

// Begin runs once, at the first positioning, so in Advance the delay passes before it.
void TweenCore::GotoPosition(float pos) {
    if (!started) {
        started = true;
        Begin();
    }
    position = pos;
    LoopPoint p = Locate(*this, pos);
    float t = p.t;
    // Odd loops run backwards: progress 0.25 in loop 1 becomes 0.75. Turning t before easing makes
    // the way back retrace the way out.
    if (loopType == LoopType::Yoyo && p.loop % 2 == 1)
        t = 1.0f - t;
    // Apply gets the loop number for Incremental alone, and 0 for the other loop types.
    Apply(Evaluate(ease, t), t, loopType == LoopType::Incremental ? p.loop : 0);
}

void TweenCore::MakeFrom() {
    Log::Warning("Tween::From has no meaning for this tween; ignored");
}

void TweenCore::Advance(float dt) {
    if (!active || paused)
        return;
    if (!delayDone) {
        delayElapsed += dt;
        if (delayElapsed < delay)
            return;
        // The part of the frame beyond the delay is not lost: with delay 1, 0.9 elapsed and a
        // frame of 0.3, the tween starts 0.2 in.
        dt = delayElapsed - delay;
        delayDone = true;
    }
    position += dt;
    if (loops >= 0 && position >= FullDuration()) {
        // Lands exactly on the end value before Finish, so onComplete sees the final state even
        // when the frame overshot.
        GotoPosition(FullDuration());
        Finish(true);
    } else {
        GotoPosition(position);
    }
}

void TweenCore::Finish(bool callComplete) {
    if (!active)
        return;
    // Cleared before the callback, so a callback that kills this same tween finds it inactive and
    // returns at once.
    active = false;
    completed = callComplete;
    if (callComplete)
        CallGuarded(onComplete);
}

// Places a child at a fixed time and grows the sequence to hold it. The child's delay and length
// are read once, here, so set them before adding. The nested flag hands it over from the manager
// to this sequence.
void SequenceCore::Add(std::shared_ptr<TweenCore> child, float at) {
    child->nested = true;
    // An endless child is counted as one loop, since the sequence needs a finite length.
    float length = child->delay + (child->loops < 0 ? child->duration : child->FullDuration());
    lastStart = at;
    end = std::max(end, at + length);
    duration = std::max(duration, end);
    children.push_back({std::move(child), at});
}

// Puts each child where it belongs at an absolute sequence time, without Advance, which is why the
// child's delay is subtracted here. Children stay active after reaching their end, so a later loop
// or a way back can move them again.
void SequenceCore::UpdateChildren(float time, bool reverse) {
    auto visit = [&](Child& ch) {
        TweenCore& c = *ch.core;
        if (!c.active)
            return;
        if (c.TargetGone()) {
            c.active = false;
            return;
        }
        float local = time - ch.start - c.delay;
        // Time is before the child's start. A child that has moved goes back to its beginning, one
        // that never started is not begun, and clearing completeFired lets the callback fire on
        // the next pass.
        if (local < 0.0f) {
            if (c.started && c.position > 0.0f)
                c.GotoPosition(0.0f);
            c.completeFired = false;
            return;
        }
        float full = c.loops < 0 ? c.duration : c.FullDuration();
        // The child holds its last value once its time is over. With start 1, delay 0.5 and
        // duration 2, time 2 gives position 0.5, while time 4 gives 2 and fires onComplete once.
        float pos = std::min(local, full);
        c.GotoPosition(pos);
        if (pos >= full && !c.completeFired) {
            c.completeFired = true;
            CallGuarded(c.onComplete);
        }
    };
    // Going back, later children are undone first, so where two drive the same property the
    // earlier one writes last.
    if (reverse) {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            visit(*it);
    } else {
        for (std::size_t i = 0; i < children.size(); ++i)
            visit(children[i]);
    }
}

void SequenceCore::GotoPosition(float pos) {
    started = true;
    position = pos;
    LoopPoint p = Locate(*this, pos);
    float t = p.t;
    bool yoyoBack = loopType == LoopType::Yoyo && p.loop % 2 == 1;
    if (yoyoBack)
        t = 1.0f - t;
    float time = Evaluate(ease, t) * duration;
    if (p.loop != lastLoop && !yoyoBack && loopType != LoopType::Yoyo) {
        // A new loop from the start: rewind everything, last child first.
        UpdateChildren(-1.0f, true);
        for (Child& ch : children)
            ch.core->completeFired = false;
        // Makes the update below count as forward, as the old lastTime was near the end of the
        // previous loop.
        lastTime = 0.0f;
    }
    // Time can fall on a yoyo way back or where the ease curve dips, so direction comes from
    // comparing times and not from the loop type.
    UpdateChildren(time, time < lastTime);
    lastTime = time;
    lastLoop = p.loop;
}

// The registered lambda holds this, so the manager must stay at one address while it is
// registered.
TweenManager::TweenManager(Scene& scene)
    : _scene(scene),
      _system(scene.AddSystem(FramePhase::AfterUpdate, system_order::kTweens, "tweens",
                              [this] { Update(); })) {}

// Handles may outlive the manager; marking the cores inactive ends waits from Completion without
// calling onComplete.
TweenManager::~TweenManager() {
    for (auto& t : _tweens)
        t->active = false;
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) {
    _tweens.push_back(std::move(core));
}

void TweenManager::Update() {
    const Time& time = _scene.GetTime();
    // Taken before the loop, so tweens added by a callback get their first step next frame. The
    // list may also reallocate then, hence the index.
    std::size_t count = _tweens.size();
    bool anyDone = false;
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* c = _tweens[i].get();  // stays owned by the list during the loop
        if (!c->active || c->nested) {
            anyDone = true;
            continue;
        }
        // With the target gone the tween is dropped without a last Apply or onComplete.
        if (c->TargetGone()) {
            c->active = false;
            anyDone = true;
            continue;
        }
        c->Advance(c->unscaled ? time.UnscaledDeltaTime() : time.DeltaTime());
        if (!c->active)
            anyDone = true;
    }
    if (anyDone) {
        // Erasing waits until the loop is over, as it would shift the indices.
        std::erase_if(_tweens,
                      [](const std::shared_ptr<TweenCore>& t) { return !t->active || t->nested; });
    }
}

// Matches are gathered first because Kill may run callbacks that add to _tweens while it is being
// walked. The copied pointers also keep the cores alive.
int TweenManager::KillTarget(const Handle<Object>& target, bool complete) {
    int killed = 0;
    std::vector<std::shared_ptr<TweenCore>> matching;
    for (const auto& t : _tweens) {
        if (t->active && !t->nested && t->target == target)
            matching.push_back(t);
    }
    for (const auto& t : matching) {
        Tween(t).Kill(complete);
        ++killed;
    }
    return killed;
}

// Works on a copy for the same reason, so tweens started by these callbacks survive.
void TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> all = _tweens;
    for (const auto& t : all) {
        if (!t->nested)
            Tween(t).Kill(complete);
    }
}

// Finished tweens can stay in the list until the next Update, so the list size alone would be too
// high.
int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const auto& t) { return t->active && !t->nested; }));
}

}  // namespace detail

// ---------------------------------------------------------------------------------
// [SECTION] the handle

bool Tween::IsActive() const {
    return _core && _core->active;
}
bool Tween::IsPlaying() const {
    return _core && _core->active && !_core->paused;
}
bool Tween::IsComplete() const {
    return _core && _core->completed;
}

Tween& Tween::SetEase(Ease ease) {
    if (_core)
        _core->ease = ease;
    return *this;
}

// A negative delay becomes 0. Once Advance has passed the delay, a new value no longer holds the
// tween back.
Tween& Tween::SetDelay(float seconds) {
    if (_core)
        _core->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!_core)
        return *this;
    if (loops == 0 || loops < kInfiniteLoops) {
        Log::Error("Tween::SetLoops: " + std::to_string(loops) +
                   " loops; use 1 or more, or kInfiniteLoops");
        loops = 1;
    }
    _core->loops = loops;
    _core->loopType = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (_core)
        _core->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Handle<Object> target) {
    if (_core)
        _core->target = target;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core)
        _core->onComplete = std::move(callback);
    return *this;
}

// Has no effect once the tween has been positioned for the first time.
Tween& Tween::From() {
    if (_core && !_core->started)
        _core->MakeFrom();
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (_core)
        _core->relative = relative;
    return *this;
}

// Advance returns before counting the delay too, so a pause also freezes a delay still running.
Tween& Tween::Pause() {
    if (_core)
        _core->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (_core)
        _core->paused = false;
    return *this;
}

namespace {
// An empty handle gives null silently; a tween of another kind gives null and an error. The
// IsSequence check is what makes the cast below valid.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core, const char* what) {
    if (!core)
        return nullptr;
    if (!core->IsSequence()) {
        Log::Error(std::string("Tween::") + what + " needs a sequence (tween::NewSequence)");
        return nullptr;
    }
    return static_cast<detail::SequenceCore*>(core.get());
}

bool Addable(const Tween& self, const std::shared_ptr<detail::TweenCore>& child) {
    if (!child)
        return false;
    // Two sequences would each set the child's position from their own time.
    if (child->nested || child.get() == nullptr) {
        Log::Error("Tween: a tween can belong to one sequence only");
        return false;
    }
    (void)self;
    return true;
}

// Adds nothing to the base core; it exists to carry an onComplete that a sequence fires when its
// time passes.
struct CallbackCore final : detail::TweenCore {};
}  // namespace

// Starts at the current end: appending 1 s and then 2 s gives starts 0 and 1, and end 3.
Tween& Tween::Append(Tween tween) {
    if (auto* s = AsSequence(_core, "Append"); s && Addable(*this, tween._core))
        s->Add(tween._core, s->end);
    return *this;
}

// Starts together with the tween added last: after those two appends, a joined one starts at 1.
Tween& Tween::Join(Tween tween) {
    if (auto* s = AsSequence(_core, "Join"); s && Addable(*this, tween._core))
        s->Add(tween._core, s->lastStart);
    return *this;
}

Tween& Tween::Insert(float atSeconds, Tween tween) {
    if (auto* s = AsSequence(_core, "Insert"); s && Addable(*this, tween._core)) {
        s->Add(tween._core, std::max(0.0f, atSeconds));
    }
    return *this;
}

// Moves end and leaves lastStart, so a Join after the gap still pairs with the tween before it.
// Raising duration makes a trailing gap count.
Tween& Tween::AppendInterval(float seconds) {
    if (auto* s = AsSequence(_core, "AppendInterval")) {
        s->end += std::max(0.0f, seconds);
        s->duration = std::max(s->duration, s->end);
    }
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
    if (auto* s = AsSequence(_core, "AppendCallback"))
        InsertCallback(s->end, std::move(callback));
    return *this;
}

Tween& Tween::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* s = AsSequence(_core, "InsertCallback")) {
        auto c = std::make_shared<CallbackCore>();
        c->onComplete = std::move(callback);
        float lastStart = s->lastStart;
        float end = s->end;
        s->Add(c, std::max(0.0f, atSeconds));
        // Add overwrote lastStart with the callback's time, so the saved value is put back.
        s->lastStart = lastStart;  // a callback is not a tween to Join to
        s->end = std::max(end, s->end);
    }
    return *this;
}

// With complete set and the target still there, a final position is applied and onComplete runs,
// in the same order as in Advance. Otherwise values stay where they are and no callback runs. A
// second call does nothing.
void Tween::Kill(bool complete) {
    if (!_core || !_core->active)
        return;
    if (complete && !_core->TargetGone()) {
        float endPos =
            _core->loops < 0
                ? (std::floor(_core->position / std::max(_core->duration, 1e-6f)) + 1.0f) *
                      _core->duration
                : _core->FullDuration();
        _core->GotoPosition(endPos);
        _core->Finish(true);
        return;
    }
    _core->Finish(false);
}

// Endless loops have no total length and answer -1; an empty handle answers 0.
float Tween::Duration(bool includeLoops) const {
    if (!_core)
        return 0.0f;
    if (!includeLoops)
        return _core->duration;
    return _core->loops < 0 ? -1.0f : _core->FullDuration();
}

float Tween::Delay() const {
    return _core ? _core->delay : 0.0f;
}

Handle<Object> Tween::Target() const {
    return _core ? _core->target : Handle<Object>();
}

// The lambda shares the core, so the wait outlives this handle. It ends on a kill as well as on
// completion, and at once for an empty handle.
Wait Tween::Completion() const {
    std::shared_ptr<detail::TweenCore> core = _core;
    return Wait::Until([core] { return !core || !core->active; });
}

}  // namespace engine
