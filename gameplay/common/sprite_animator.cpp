// sprite_animator.cpp -- frame stepping on game time.
#include "gameplay/common/sprite_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/time.h"

namespace Ombrel::Gameplay {

void SpriteAnimator::AddState(State state) {
    const bool first = _states.empty();
    _states.push_back(std::move(state));
    if (first)
        Play(_states.front().name);
}

const SpriteAnimator::State* SpriteAnimator::Find(const std::string& name) const {
    for (const auto& s : _states) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

void SpriteAnimator::Play(const std::string& name) {
    const State* state = Find(name);
    if (!state)
        return;
    _current = name;
    _time = 0.0f;
    if (auto* r = target.Get())
        r->visible = true;
    Show(*state, 0);
}

float SpriteAnimator::StateLength(const std::string& name) const {
    const State* s = Find(name);
    if (!s)
        return 0.0f;
    const float fps = s->framesPerSecond > 0.0f ? s->framesPerSecond : 1.0f;
    return std::max(s->minimumLength, static_cast<float>(s->frames.size()) / fps);
}

float SpriteAnimator::CurrentStateLength() const { return StateLength(_current); }

void SpriteAnimator::Show(const State& state, int frame) {
    auto* r = target.Get();
    if (!r || state.frames.empty())
        return;
    frame = std::clamp(frame, 0, static_cast<int>(state.frames.size()) - 1);
    if (state.frames[static_cast<std::size_t>(frame)])
        r->sprite = state.frames[static_cast<std::size_t>(frame)];
}

void SpriteAnimator::Update() {
    const State* state = Find(_current);
    if (!state)
        return;
    _time += GetTime().DeltaTime();
    const float length = StateLength(_current);
    if (!state->loop && _time >= length) {
        if (!state->next.empty()) {
            Play(state->next);
            return;
        }
        Show(*state, static_cast<int>(state->frames.size()) - 1);
        if (state->hideWhenDone) {
            if (auto* r = target.Get())
                r->visible = false;
        }
        return;
    }
    const float fps = state->framesPerSecond > 0.0f ? state->framesPerSecond : 1.0f;
    const int count = std::max(1, static_cast<int>(state->frames.size()));
    const int frame = static_cast<int>(std::floor(_time * fps)) % count;
    Show(*state, frame);
}

}  // namespace Ombrel::Gameplay
