// animator.h -- plays the states of an AnimatorController on its object: one current
// state per layer, advanced once per frame after the tweens (scaled or unscaled time),
// driving the keyframed properties of the object and its children.
//
//   auto& animator = object.AddComponent<engine::Animator>();
//   animator.SetController(controller);                 // each layer enters its default state
//   static const std::int32_t kHit = engine::Animator::StringToHash("Hit");
//   animator.Play(kHit, 0, 0.0f);                       // restart "Hit" from its start
//   float left = animator.GetCurrentAnimatorStateInfo(0).length;
//
// Disabling and re-enabling rewinds every layer to its default state (unless
// `keepStateOnDisable`). A target that goes away is skipped quietly.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/animation/animation_data.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        // game time: stands still at time scale 0
    UnscaledTime,  // real time
};

struct AnimatorStateInfo {
    std::int32_t shortNameHash = 0;
    float length = 0.0f;  // seconds
    // Time in the state over its length; past 1 after the first loop or at the end of a
    // state that does not loop.
    float normalizedTime = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    bool IsName(std::string_view name) const { return StateNameHash(name) == shortNameHash; }
};

// Play() without a time: start the state unless it is already the current one.
constexpr float kPlayFromCurrent = -std::numeric_limits<float>::infinity();

class Animator final : public Component {
public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    Animator() = default;
    // A copy (cloned objects) plays the same states at the same times and binds to its
    // own object's children.
    Animator(const Animator& other);

    static std::int32_t StringToHash(std::string_view name) { return StateNameHash(name); }

    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& Controller() const { return _controller; }
    int LayerCount() const { return static_cast<int>(_layers.size()); }

    // Enters the state at `normalizedTime` (0: its start) and shows that pose at once.
    // `layer` -1: the first layer that has the state. An unknown state is reported.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kPlayFromCurrent);
    void Play(std::int32_t stateHash, int layer = -1, float normalizedTime = kPlayFromCurrent);
    bool HasState(int layer, std::int32_t stateHash) const;

    // Finds the tracks' targets again (after children were added or renamed); they are
    // otherwise found once per state, the first time it plays.
    void Rebind();

    // The current state of `layer`; an empty info for a layer that does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Moves every layer on by `seconds` (times `speed`) and applies the poses. The
    // scene does this once per frame; tests may call it directly.
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class TargetKind { None, SpriteRenderer, Graphic, Image };
    struct Binding {
        Handle<Transform> transform;
        // The renderer or graphic a colour or sprite track drives.
        Handle<Component> target;
        TargetKind kind = TargetKind::None;
    };
    struct LayerState {
        int state = -1;
        float time = 0.0f;  // seconds into the state
        // Per state, the tracks' targets, found the first time the state plays.
        std::vector<std::vector<Binding>> bindings;
        std::vector<bool> bound;
    };

    void Enter(int layer, int state, float time);
    void Apply(int layer);
    std::vector<Binding> Bind(const AnimatorState& state);
    const AnimatorState* StateOf(int layer) const;

    AnimatorControllerPtr _controller;
    std::vector<LayerState> _layers;
    bool _wasDisabled = false;
};

}  // namespace engine
