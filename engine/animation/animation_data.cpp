// animation_data.cpp -- name hashing and the small builders of animation data.
#include "engine/animation/animation_data.h"

namespace engine {

// Hashes state names and builds tracks, states and layers from plain values. States are found by
// hash rather than by name, so AddState, FindState and DefaultStateIndex must all go through this
// one function. Characters are read as unsigned so that bytes above 127 hash the same on every
// platform. The track builders keep keys in the order given, and Flipbook works by feeding evenly
// timed keys to Sprites.
std::int32_t StateNameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

Track Track::Vector(AnimatedProperty property, std::string path, std::vector<VectorKey> keys) {
    Track t;
    t.path = std::move(path);
    t.property = property;
    for (const VectorKey& k : keys) {
        Keyframe f;
        f.time = k.time;
        f.value[0] = k.value.x;
        f.value[1] = k.value.y;
        f.value[2] = k.value.z;
        t.keys.push_back(f);
    }
    return t;
}

Track Track::Sprites(std::string path, std::vector<SpriteKey> keys) {
    Track t;
    t.path = std::move(path);
    t.property = AnimatedProperty::Sprite;
    t.interpolation = Interpolation::Step;
    for (SpriteKey& k : keys) {
        Keyframe f;
        f.time = k.time;
        f.sprite = std::move(k.sprite);
        t.keys.push_back(std::move(f));
    }
    return t;
}

// Three frames at 10 per second give keys at 0, 0.1 and 0.2 and a duration of 0.3. A rate of zero
// or less puts every key at 0 and leaves the duration 0.
Track Track::Flipbook(std::string path, std::vector<SpritePtr> frames, float framesPerSecond) {
    std::vector<SpriteKey> keys;
    float step = framesPerSecond > 0.0f ? 1.0f / framesPerSecond : 0.0f;
    for (std::size_t i = 0; i < frames.size(); ++i)
        keys.push_back({static_cast<float>(i) * step, std::move(frames[i])});
    Track t = Sprites(std::move(path), std::move(keys));
    t.duration = static_cast<float>(frames.size()) * step;
    return t;
}

// The returned reference lasts only until the next AddState, which may move the vector's storage.
AnimatorState& AnimatorLayer::AddState(std::string stateName, float length, bool loop) {
    AnimatorState& s = states.emplace_back();
    s.hash = StateNameHash(stateName);
    s.name = std::move(stateName);
    s.length = length;
    s.loop = loop;
    return s;
}

int AnimatorLayer::FindState(std::int32_t hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns -1 only for a layer without states; a default name that matches nothing falls back to
// the first state.
int AnimatorLayer::DefaultStateIndex() const {
    if (states.empty())
        return -1;
    if (defaultState.empty())
        return 0;
    int i = FindState(StateNameHash(defaultState));
    return i < 0 ? 0 : i;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName) {
    AnimatorLayer& l = layers.emplace_back();
    l.name = std::move(layerName);
    return l;
}

}  // namespace engine
