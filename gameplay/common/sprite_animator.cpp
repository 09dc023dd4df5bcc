// sprite_animator.cpp -- frame stepping on game time.
#include "gameplay/common/sprite_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/time.h"

namespace Ombrel::Gameplay {

// Steps a sprite renderer through the frames of named states. Play selects a state and resets the
// clock, and Update advances that clock and either shows the frame it falls on or ends the state.
// The first state added starts playing at once.
void SpriteAnimator::AddState(State state) {
    const bool first = _states.empty();
    _states.push_back(std::move(state));
    if (first)
        Play(_states.front().name);
}

int SpriteAnimator::Find(const std::string& name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void SpriteAnimator::Play(const std::string& name) {
    const int index = Find(name);
    if (index < 0)
        return;
    _current = name;
    _currentIndex = index;
    _time = 0.0f;
    if (auto* r = target.Get())
        r->visible = true;
    Show(_states[static_cast<std::size_t>(index)], 0);
}

float SpriteAnimator::LengthOf(const State& state) {
    // A rate of zero or below counts as 1, which avoids dividing by zero. Four frames at 8 per
    // second last 0.5 s, unless minimumLength is longer.
    const float fps = state.framesPerSecond > 0.0f ? state.framesPerSecond : 1.0f;
    return std::max(state.minimumLength, static_cast<float>(state.frames.size()) / fps);
}

float SpriteAnimator::StateLength(const std::string& name) const {
    const int index = Find(name);
    return index < 0 ? 0.0f : LengthOf(_states[static_cast<std::size_t>(index)]);
}

float SpriteAnimator::CurrentStateLength() const {
    return _currentIndex < 0 ? 0.0f : LengthOf(_states[static_cast<std::size_t>(_currentIndex)]);
}

void SpriteAnimator::Show(const State& state, int frame) {
    auto* r = target.Get();
    if (!r || state.frames.empty())
        return;
    frame = std::clamp(frame, 0, static_cast<int>(state.frames.size()) - 1);
    // A null frame leaves the previous sprite in place.
    if (state.frames[static_cast<std::size_t>(frame)])
        r->sprite = state.frames[static_cast<std::size_t>(frame)];
}

void SpriteAnimator::Update() {
    if (_currentIndex < 0)
        return;
    const State* state = &_states[static_cast<std::size_t>(_currentIndex)];
    _time += GetTime().DeltaTime();
    const float length = LengthOf(*state);
    if (!state->loop && _time >= length) {
        if (!state->next.empty()) {
            // Play has already reset the clock and shown the first frame, so Update stops here;
            // time past the end is not carried over.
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
    // At least 1, so the modulo below is valid for a state without frames.
    const int count = std::max(1, static_cast<int>(state->frames.size()));
    // With four looping frames at 8 per second, 0.7 s gives floor(5.6) = 5, and 5 % 4 shows frame
    // 1.
    const int frame = static_cast<int>(std::floor(_time * fps)) % count;
    Show(*state, frame);
}

}  // namespace Ombrel::Gameplay
