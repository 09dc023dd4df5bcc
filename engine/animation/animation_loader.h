// animation_loader.h -- animator controllers from JSON designer data.
//
//   {"name": "Enemy", "defaultState": "Idle", "states": [
//      {"name": "Idle", "length": 1.0, "loop": true, "tracks": [
//         {"path": "Body", "property": "localScale",
//          "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [1.1, 0.9, 1]},
//                   {"t": 1, "v": [1, 1, 1]}]}]},
//      {"name": "Hit", "length": 0.3, "next": "Idle", "tracks": [
//         {"path": "Body", "property": "sprite", "keys": [{"t": 0, "sprite": "enemy_hit"}]}]}]}
//
// Several layers: "layers": [{"name", "defaultState", "states"}, ...] instead of the
// top-level "defaultState" and "states". Properties: "localPosition", "localScale",
// "localRotation" (degrees), "color" ([r, g, b, a]), "alpha", "sprite", "active";
// "interpolation": "linear" (default; "step" for sprite and active). A sprite track may
// be a flipbook instead of keys: "frames": ["fly_0", "fly_1"], "fps": 8. "length" defaults
// to the last key's time; "loop" to false; "speed" to 1.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/animation/animation_data.h"

namespace engine {

// Finds a sprite by its asset name; nullptr when there is none.
using SpriteLookup = std::function<SpritePtr(std::string_view name)>;

// The controller, or nullptr with `error` (when given) set to a message naming the
// source and the field, e.g. "enemy.json: states[1].tracks[0].keys[2].v: ...".
AnimatorControllerPtr ParseAnimatorController(std::string_view json, std::string_view source,
                                              const SpriteLookup& sprites,
                                              std::string* error = nullptr);
// Reads and parses `file`; on failure logs the error and answers nullptr.
AnimatorControllerPtr LoadAnimatorController(const std::filesystem::path& file,
                                             const SpriteLookup& sprites);

}  // namespace engine
