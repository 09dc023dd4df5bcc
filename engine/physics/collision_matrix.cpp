// collision_matrix.cpp -- the layer table.
#include "engine/physics/collision_matrix.h"

#include <string>

#include "engine/core/log.h"

namespace engine::physics {
namespace {

// Keeps one 32-bit row per layer, in which bit i says whether that layer collides with layer i.
// Set writes both rows of a pair, which keeps the table symmetric and lets a query read a single
// row. Set refuses a bad layer number with an error, while Mask answers it with 0.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

}  // namespace

CollisionMatrix::CollisionMatrix() {
    _rows.fill(kAllLayers);
}

CollisionMatrix CollisionMatrix::None() {
    CollisionMatrix m;
    m._rows.fill(0u);
    return m;
}

CollisionMatrix CollisionMatrix::FromPairs(const std::vector<std::pair<int, int>>& pairs) {
    // Starts from None because the default constructor lets everything collide.
    CollisionMatrix m = None();
    for (auto [a, b] : pairs)
        m.Set(a, b, true);
    return m;
}

void CollisionMatrix::Set(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("CollisionMatrix: layers must be 0..31, got " + std::to_string(layerA) +
                       " and " + std::to_string(layerB),
                   "Physics");
        return;
    }
    if (collide) {
        // For layers 8 and 10 this sets bit 10 in row 8 and bit 8 in row 10.
        _rows[layerA] |= LayerBit(layerB);
        _rows[layerB] |= LayerBit(layerA);
    } else {
        _rows[layerA] &= ~LayerBit(layerB);
        _rows[layerB] &= ~LayerBit(layerA);
    }
}

bool CollisionMatrix::Collides(int layerA, int layerB) const {
    return ValidLayer(layerA) && (_rows[layerA] & LayerBit(layerB)) != 0;
}

std::uint32_t CollisionMatrix::Mask(int layer) const {
    return ValidLayer(layer) ? _rows[layer] : 0u;
}

}  // namespace engine::physics
