// sprite_animator.h -- a small animator: named states, each a list of frames shown on one
// sprite renderer at a frame rate. Playing a state restarts it from its first frame. States
// without frames still exist (headless runs), so code can ask which state plays.
#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace Ombrel::Gameplay {

class SpriteAnimator final : public engine::Component {
public:
    struct State {
        std::string name;
        std::vector<engine::SpritePtr> frames;
        float framesPerSecond = 8.0f;
        bool loop = true;
        // When a non-looping state ends it goes here (empty: stays on its last frame).
        std::string next;
        // Seconds a state without frames lasts (a one-frame state without loop lasts this too).
        float minimumLength = 0.0f;
        // A one-shot effect: the renderer hides when the state ends (Play shows it again).
        bool hideWhenDone = false;
    };

    engine::Handle<engine::SpriteRenderer> target;

    void AddState(State state);
    // Restarts `name`; an unknown name is ignored.
    void Play(const std::string& name);
    const std::string& CurrentState() const { return _current; }
    bool HasState(const std::string& name) const { return Find(name) >= 0; }
    // Seconds one pass of the current state lasts.
    float CurrentStateLength() const;
    float StateLength(const std::string& name) const;

    void Update() override;

private:
    int Find(const std::string& name) const;
    static float LengthOf(const State& state);
    void Show(const State& state, int frame);

    std::vector<State> _states;
    std::string _current;
    int _currentIndex = -1;  // into _states, resolved by Play so Update never searches
    float _time = 0.0f;
};

}  // namespace Ombrel::Gameplay
