// animator.cpp -- state time, transitions at the end of a state, sampling and applying
// tracks, and the scene system that advances every active animator once per frame.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// Chained zero-length states must not spin for ever within one frame.
constexpr int kMaxTransitionsPerFrame = 8;

// Runs the scene's animators from one AfterUpdate callback. Update takes handles to them all
// first, then advances each one that is still alive, active and enabled when its turn comes, with
// the delta time its own updateMode asks for.
class AnimatorSystem final : public SceneExtension {
public:
    explicit AnimatorSystem(Scene& scene)
        : _scene(scene),
          _system(scene.AddSystem(FramePhase::AfterUpdate, system_order::kAnimation, "animators",
                                  [this] { Update(); })) {}

private:
    void Update() {
        // Applying a pose may switch objects on or off; walk handles taken beforehand.
        _batch.clear();
        _scene.ForEachComponent<Animator>([this](Animator& a) { _batch.emplace_back(a); });
        const Time& time = _scene.GetTime();
        for (const Handle<Animator>& h : _batch) {
            Animator* a = h.Get();
            // Checked at the animator's turn and not while collecting: a pose applied earlier in
            // this loop may have disabled it or removed its object.
            if (!a || !a->IsActiveAndEnabled())
                continue;
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? time.UnscaledDeltaTime()
                                                                         : time.DeltaTime());
        }
    }

    Scene& _scene;
    SystemRegistration _system;
    // Kept between frames so that clear() leaves the capacity in place for the next walk.
    std::vector<Handle<Animator>> _batch;
};

// Maps the time in a state to a time on its tracks. LayerState::time itself is not wrapped or
// capped, so this is where looping and holding the last pose happen: at 2.3 s a 1 s loop samples
// 0.3, while a state that does not loop samples 1.0.
float SampleTime(const AnimatorState& state, float time) {
    // A zero length would make fmod return NaN, which would then reach the transforms.
    if (state.length <= 0.0f)
        return 0.0f;
    if (state.loop)
        return std::fmod(std::max(time, 0.0f), state.length);
    return std::clamp(time, 0.0f, state.length);
}

// The key pair around `t`: index of the last key at or before it, and the blend to the next.
struct Span {
    std::size_t index;
    float blend;
};

// A key reached within this many seconds counts as reached: frame times add up with
// rounding, and a frame that lands on a key must show it.
constexpr float kKeyTolerance = 1e-5f;

// Needs at least one key, sorted by time; Apply skips tracks without keys. With keys at 0, 0.5 and
// 1, t = 0.25 gives index 0 and blend 0.5. Before the first key the first one holds, after the
// last key the last one. Of several keys at the same time the last one wins.
Span Locate(const std::vector<Keyframe>& keys, float t) {
    auto after = std::upper_bound(keys.begin(), keys.end(), t + kKeyTolerance,
                                  [](float v, const Keyframe& k) { return v < k.time; });
    if (after == keys.begin())
        return {0, 0.0f};
    std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
    if (after == keys.end())
        return {i, 0.0f};
    float span = keys[i + 1].time - keys[i].time;
    // The tolerance can pick a key slightly later than t, which makes the quotient negative: t =
    // 0.499995 picks the key at 0.5. The clamp turns that into blend 0, exactly that key's value.
    return {i, span > 0.0f ? std::clamp((t - keys[i].time) / span, 0.0f, 1.0f) : 0.0f};
}

void Sample(const Track& track, float t, float out[4]) {
    Span s = Locate(track.keys, t);
    const Keyframe& a = track.keys[s.index];
    // Must return before the next key is read: at the last key Locate answers blend 0 and index +
    // 1 would be past the end.
    if (track.interpolation == Interpolation::Step || s.blend <= 0.0f) {
        std::copy(a.value, a.value + 4, out);
        return;
    }
    const Keyframe& b = track.keys[s.index + 1];
    for (int i = 0; i < 4; ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * s.blend;
}

}  // namespace

// Bindings are left empty, since the other animator's handles point into its own hierarchy; the
// first Apply searches again from this object. _wasDisabled starts false, so the first OnEnable
// does not rewind the copied states.
Animator::Animator(const Animator& other)
    : Component(other),
      updateMode(other.updateMode),
      speed(other.speed),
      keepStateOnDisable(other.keepStateOnDisable),
      _controller(other._controller) {
    for (const LayerState& l : other._layers) {
        LayerState copy;
        copy.state = l.state;
        copy.time = l.time;
        _layers.push_back(std::move(copy));
    }
}

// Drops every layer's state and bindings, then enters all default states before the first pose is
// applied. Layers are applied in index order, so where two drive the same property the higher one
// wins. A null controller leaves no layers, which is why code looping up to LayerCount() may use
// _controller unchecked.
void Animator::SetController(AnimatorControllerPtr controller) {
    _controller = std::move(controller);
    _layers.clear();
    if (!_controller)
        return;
    _layers.resize(_controller->layers.size());
    for (std::size_t i = 0; i < _layers.size(); ++i)
        Enter(static_cast<int>(i), _controller->layers[i].DefaultStateIndex(), 0.0f);
    for (std::size_t i = 0; i < _layers.size(); ++i)
        Apply(static_cast<int>(i));
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Play(StateNameHash(state), layer, normalizedTime);
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    int found = -1;
    if (_controller) {
        if (layer < 0) {
            for (std::size_t i = 0; i < _controller->layers.size(); ++i) {
                found = _controller->layers[i].FindState(stateHash);
                if (found >= 0) {
                    layer = static_cast<int>(i);
                    break;
                }
            }
        } else if (layer < LayerCount()) {
            found = _controller->layers[static_cast<std::size_t>(layer)].FindState(stateHash);
        }
    }
    // Also reached without a controller or with a layer index past the end; the current state then
    // plays on untouched.
    if (found < 0) {
        Log::Warning("Animator.Play: no state with hash " + std::to_string(stateHash) +
                     " on layer " + std::to_string(layer) + " of \"" + GetObject().Name() + "\"");
        return;
    }
    LayerState& l = _layers[static_cast<std::size_t>(layer)];
    // The default is minus infinity, so it can't be mistaken for a real start time. It must be
    // replaced by 0 before the multiplication below, where infinity times a zero length would be
    // NaN.
    if (normalizedTime == kPlayFromCurrent) {
        if (l.state == found)
            return;
        normalizedTime = 0.0f;
    }
    const AnimatorState& s = _controller->layers[static_cast<std::size_t>(layer)]
                                 .states[static_cast<std::size_t>(found)];
    // From a fraction to seconds: 0.5 in a 0.3 s state starts at 0.15 s. Enter raises a negative
    // time to 0; a value above 1 is kept and wraps or holds when sampled.
    Enter(layer, found, normalizedTime * s.length);
    Apply(layer);
}

// Only forgets the targets; the next Apply of each state looks them up again, and repeats the
// warnings for those still not found.
void Animator::Rebind() {
    for (LayerState& l : _layers) {
        l.bindings.clear();
        l.bound.clear();
    }
}

bool Animator::HasState(int layer, std::int32_t stateHash) const {
    if (!_controller || layer < 0 || layer >= LayerCount())
        return false;
    return _controller->layers[static_cast<std::size_t>(layer)].FindState(stateHash) >= 0;
}

// The common guard for layer access: nullptr without a controller, for a layer out of range, or
// for a layer with no state (-1). The pointer goes into the controller's own data, so it must not
// outlive _controller.
const AnimatorState* Animator::StateOf(int layer) const {
    if (!_controller || layer < 0 || layer >= LayerCount())
        return nullptr;
    int state = _layers[static_cast<std::size_t>(layer)].state;
    if (state < 0)
        return nullptr;
    return &_controller->layers[static_cast<std::size_t>(layer)]
                .states[static_cast<std::size_t>(state)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(layer);
    if (!s)
        return info;
    float time = _layers[static_cast<std::size_t>(layer)].time;
    info.shortNameHash = s->hash;
    info.length = s->length;
    // A state without length counts as finished, which also avoids dividing by zero.
    info.normalizedTime = s->length > 0.0f ? time / s->length : 1.0f;
    info.loop = s->loop;
    info.speed = s->speed;
    return info;
}

// Sets state and time only. The pose doesn't change until the caller runs Apply.
void Animator::Enter(int layer, int state, float time) {
    LayerState& l = _layers[static_cast<std::size_t>(layer)];
    l.state = state;
    l.time = std::max(time, 0.0f);
}

void Animator::Advance(float seconds) {
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const AnimatorState* s = StateOf(layer);
        if (!s)
            continue;
        LayerState& l = _layers[static_cast<std::size_t>(layer)];
        // Animator speed and state speed multiply: 0.1 s at speeds 2 and 0.5 adds 0.1 s. Negative
        // speeds run backwards and stop at 0.
        l.time = std::max(0.0f, l.time + seconds * speed * s->speed);
        for (int hops = 0; hops < kMaxTransitionsPerFrame; ++hops) {
            // A looping state never moves on to its `next`. Without a `next`, time keeps growing
            // past the length and SampleTime holds the last pose.
            if (s->loop || s->next.empty() || l.time < s->length)
                break;
            int next = _controller->layers[static_cast<std::size_t>(layer)].FindState(
                StateNameHash(s->next));
            if (next < 0)
                break;
            // The time left over goes into the next state, so chains don't drift with the frame
            // rate: 0.35 s into a 0.3 s "Hit" enters "Idle" at 0.05 s.
            Enter(layer, next, l.time - s->length);
            s = StateOf(layer);
        }
        // Applied once after all hops, so the poses of states passed through within this frame are
        // not shown.
        Apply(layer);
    }
}

// Answers one binding per track at the same index, which Apply relies on. A track whose target is
// missing keeps empty handles and is skipped there, so one bad path does not stop the others.
std::vector<Animator::Binding> Animator::Bind(const AnimatorState& state) {
    std::vector<Binding> bindings(state.tracks.size());
    for (std::size_t i = 0; i < state.tracks.size(); ++i) {
        const Track& track = state.tracks[i];
        Transform* t = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
        if (!t) {
            Log::Warning("Animator: state \"" + state.name + "\" of \"" + GetObject().Name() +
                         "\" drives \"" + track.path + "\", which is not there");
            continue;
        }
        Binding& b = bindings[i];
        b.transform = t;
        SceneObject& o = t->GetObject();
        bool colour =
            track.property == AnimatedProperty::Color || track.property == AnimatedProperty::Alpha;
        bool sprite = track.property == AnimatedProperty::Sprite;
        if (!colour && !sprite)
            continue;
        // A sprite renderer wins over UI components on the same object. `kind` is set together
        // with `target` because Apply picks its static_cast by it.
        if (auto* r = o.GetComponent<SpriteRenderer>()) {
            b.target = Handle<Component>(r);
            b.kind = TargetKind::SpriteRenderer;
        } else if (auto* img = sprite ? o.GetComponent<ui::Image>() : nullptr) {
            b.target = Handle<Component>(img);
            b.kind = TargetKind::Image;
        } else if (auto* g = colour ? o.GetComponent<ui::Graphic>() : nullptr) {
            b.target = Handle<Component>(g);
            b.kind = TargetKind::Graphic;
        } else {
            Log::Warning("Animator: state \"" + state.name + "\" of \"" + GetObject().Name() +
                         "\" needs a sprite renderer or UI graphic on \"" + o.Name() + "\"");
        }
    }
    return bindings;
}

void Animator::Apply(int layer) {
    const AnimatorState* s = StateOf(layer);
    if (!s)
        return;
    LayerState& l = _layers[static_cast<std::size_t>(layer)];
    auto state = static_cast<std::size_t>(l.state);
    // The per-state tables grow only as far as the highest state index played so far. `bound` is
    // kept apart from the bindings because a state without tracks has an empty list even after
    // binding.
    if (l.bound.size() <= state) {
        l.bound.resize(state + 1, false);
        l.bindings.resize(state + 1);
    }
    if (!l.bound[state]) {
        l.bindings[state] = Bind(*s);
        l.bound[state] = true;
    }
    const std::vector<Binding>& bindings = l.bindings[state];
    float t = SampleTime(*s, l.time);
    for (std::size_t i = 0; i < s->tracks.size(); ++i) {
        const Track& track = s->tracks[i];
        if (track.keys.empty())
            continue;
        const Binding& b = bindings[i];
        Transform* transform = b.transform.Get();
        if (!transform)
            continue;
        float v[4];
        Sample(track, t, v);
        Component* target = b.target.Get();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                transform->SetLocalPosition({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalScale:
                transform->SetLocalScale({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalRotation:
                // Angles are blended as plain numbers per axis, not along the shortest way:
                // halfway from 350 to 10 is 180.
                transform->SetLocalEulerAngles({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha: {
                Color* c = nullptr;
                if (target && b.kind == TargetKind::SpriteRenderer)
                    c = &static_cast<SpriteRenderer*>(target)->color;
                else if (target && b.kind == TargetKind::Graphic)
                    c = &static_cast<ui::Graphic*>(target)->color;
                // No matching renderer or graphic was found, or it has gone; the remaining tracks
                // still apply.
                if (!c)
                    break;
                if (track.property == AnimatedProperty::Color)
                    *c = Color(v[0], v[1], v[2], v[3]);
                else
                    c->a = v[0];
                break;
            }
            case AnimatedProperty::Sprite: {
                // Sprites can't be blended, so the last key reached supplies it and the numbers in
                // `v` go unused.
                const SpritePtr& sprite = track.keys[Locate(track.keys, t).index].sprite;
                if (target && b.kind == TargetKind::SpriteRenderer)
                    static_cast<SpriteRenderer*>(target)->sprite = sprite;
                else if (target && b.kind == TargetKind::Image)
                    static_cast<ui::Image*>(target)->sprite = sprite;
                break;
            }
            case AnimatedProperty::Active:
                transform->GetObject().SetActive(v[0] >= 0.5f);
                break;
        }
    }
}

void Animator::Awake() {
    // The result isn't kept: the system finds animators by walking the scene, so there is nothing
    // to register or remove per animator.
    GetObject().GetScene().GetExtension<AnimatorSystem>();
}

void Animator::OnEnable() {
    // On the first enable _wasDisabled is still false, so a state chosen earlier by SetController,
    // Play or copying is not rewound.
    if (!_wasDisabled || keepStateOnDisable)
        return;
    _wasDisabled = false;
    for (int layer = 0; layer < LayerCount(); ++layer)
        Enter(layer, _controller->layers[static_cast<std::size_t>(layer)].DefaultStateIndex(),
              0.0f);
    for (int layer = 0; layer < LayerCount(); ++layer)
        Apply(layer);
}

void Animator::OnDisable() {
    _wasDisabled = true;
}

}  // namespace engine
