// collision_matrix.h -- which layers collide with which: project data, symmetric.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine::physics {

class CollisionMatrix {
public:
    // Every layer collides with every layer until told otherwise.
    CollisionMatrix();

    static CollisionMatrix None();
    // Layers listed as pairs collide, nothing else does.
    static CollisionMatrix FromPairs(const std::vector<std::pair<int, int>>& pairs);

    // Out-of-range layers are ignored with an error.
    void Set(int layerA, int layerB, bool collide);
    bool Collides(int layerA, int layerB) const;
    // Bit i set when `layer` collides with layer i.
    std::uint32_t Mask(int layer) const;

private:
    std::array<std::uint32_t, kLayerCount> _rows{};
};

}  // namespace engine::physics
