// Layer table: symmetry, masks and refusal of bad layers.
#include "engine/physics/collision_matrix.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine::physics {
namespace {

TEST(CollisionMatrix, PairsAreSymmetricAndMasksFollow) {
    CollisionMatrix m = CollisionMatrix::FromPairs({{10, 8}, {10, 9}, {12, 8}});
    EXPECT_TRUE(m.Collides(8, 10));
    EXPECT_TRUE(m.Collides(10, 9));
    EXPECT_FALSE(m.Collides(12, 9));
    EXPECT_EQ(m.Mask(10), LayerBit(8) | LayerBit(9));
    // Clearing the pair works in either order: it was given as {10, 9} and is switched off as (9,
    // 10). Layer 8 keeps both its partners.
    m.Set(9, 10, false);
    EXPECT_FALSE(m.Collides(10, 9));
    EXPECT_EQ(m.Mask(8), LayerBit(10) | LayerBit(12));
}

TEST(CollisionMatrix, BadLayersAreRefusedWithAnError) {
    LogCapture log;
    CollisionMatrix m = CollisionMatrix::None();
    m.Set(3, 40, true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(m.Collides(3, 40));
    EXPECT_FALSE(m.Collides(-1, 3));
    // Layers run from 0 to 31, so 32 is just past the end and reads as an empty mask.
    EXPECT_EQ(m.Mask(32), 0u);
    // A default-built matrix already has pairs switched on.
    EXPECT_TRUE(CollisionMatrix().Collides(31, 0));
}

}  // namespace
}  // namespace engine::physics
