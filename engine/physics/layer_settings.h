// layer_settings.h -- the project's collision layers as designer data: which layer
// has which name and which layers collide. One JSON file, read at start:
//
//   { "layers":  { "Level": 8, "Piece": 9, "Bullet": 10 },
//     "collide": [ ["Bullet", "Level"], ["Bullet", "Piece"] ] }
//
// Pairs not listed do not collide ("Default" is layer 0 unless renamed). A mistake
// is refused whole with one line naming the file and the field.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/physics/collision_matrix.h"

namespace engine::physics {

struct LayerSettings {
    std::array<std::string, kLayerCount> names;  // empty = unnamed
    CollisionMatrix matrix = CollisionMatrix::None();
};

// `fileName` is only used in error texts.
std::optional<LayerSettings> ParseLayerSettings(const std::string& json,
                                                const std::string& fileName, std::string& error);
std::optional<LayerSettings> LoadLayerSettings(const std::string& path, std::string& error);

// Makes these the project's layers: names them (engine::Layers) and gives every physics
// scene created from now on this matrix.
void ApplyLayerSettings(const LayerSettings& settings);

}  // namespace engine::physics
