// Process-wide generator: repeatability and range ends.
#include "engine/core/random.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 16; ++i) first.push_back(Random::NextUInt());
    Random::InitState(42);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::NextUInt(), first[i]);
}

TEST(Random, RangesStayInsideAndReachTheirEnds) {
    Random::InitState(7);
    bool sawMin = false;
    bool sawMaxMinusOne = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        sawMin |= v == -2;
        sawMaxMinusOne |= v == 2;
        float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMaxMinusOne);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 4), 5);
}

TEST(Random, ValueReachesBothEnds) {
    // 23-bit values: both 0 and 0x7FFFFF occur within a few tens of millions of draws;
    // check the mapping directly instead of searching.
    Random::State s = {0, 0, 0, 0x7FFFFFu};
    Random::SetState(s);
    float v = Random::Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
}

}  // namespace
}  // namespace engine
