// animation_data.h -- what an animator plays, as designer data: states with a length
// and a loop flag, each driving keyframed properties of its object or of a child.
//
//   AnimatorController c;
//   AnimatorState& hit = c.AddLayer().AddState("Hit", 0.3f, /*loop*/ false);
//   hit.next = "Idle";                                   // where it goes when it ends
//   hit.tracks.push_back(Track::Vector(AnimatedProperty::LocalScale, "Body",
//       {{0.0f, {1, 1, 1}}, {0.15f, {1.2f, 0.8f, 1}}, {0.3f, {1, 1, 1}}}));
//
// Controllers are shared by every animator that plays them (std::shared_ptr<const>).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

// The animator's name hash (32-bit FNV-1a of the UTF-8 bytes, as a signed int).
std::int32_t StateNameHash(std::string_view name);

enum class AnimatedProperty {
    LocalPosition,  // Vector3
    LocalScale,     // Vector3
    LocalRotation,  // Euler angles in degrees (Vector3)
    Color,          // sprite renderer or UI graphic colour (r, g, b, a)
    Alpha,          // only the alpha of that colour (x)
    Sprite,         // sprite renderer or UI image sprite (stepped)
    Active,         // the object's own active flag (x >= 0.5; stepped)
};

enum class Interpolation {
    Linear,
    Step,  // holds each key's value until the next key
};

struct Keyframe {
    float time = 0.0f;  // seconds from the state's start
    // x, y, z, w: the vector, the colour (r, g, b, a), or the scalar in x.
    float value[4] = {0, 0, 0, 0};
    SpritePtr sprite;  // Sprite tracks
};

struct Track {
    // Child path from the animator's object ("Body/Eyes"); empty for the object itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time
    // Seconds the track lasts when longer than its last key's time (a flipbook shows its
    // last frame for a whole frame).
    float duration = 0.0f;

    struct VectorKey {
        float time;
        Vector3 value;
    };
    static Track Vector(AnimatedProperty property, std::string path, std::vector<VectorKey> keys);
    struct SpriteKey {
        float time;
        SpritePtr sprite;
    };
    static Track Sprites(std::string path, std::vector<SpriteKey> keys);
    // A flipbook: one frame every 1/framesPerSecond seconds (a state playing it lasts
    // frames.size() / framesPerSecond).
    static Track Flipbook(std::string path, std::vector<SpritePtr> frames, float framesPerSecond);
};

struct AnimatorState {
    std::string name;
    std::int32_t hash = 0;
    float length = 0.0f;  // seconds
    bool loop = false;
    float speed = 1.0f;
    // A state that does not loop moves to `next` when it ends (empty: it holds its end).
    std::string next;
    std::vector<Track> tracks;
};

struct AnimatorLayer {
    std::string name;
    // The state a layer starts in; empty: the first.
    std::string defaultState;
    std::vector<AnimatorState> states;

    AnimatorState& AddState(std::string name, float length, bool loop);
    // Index of the state with this hash, -1 if none.
    int FindState(std::int32_t hash) const;
    int DefaultStateIndex() const;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorLayer> layers;

    AnimatorLayer& AddLayer(std::string name = "Base Layer");
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
