// random.h -- the one process-wide pseudo-random generator.
//
// Algorithm: Marsaglia's xorshift128 (period 2^128 - 1). Seeding with a 32-bit
// integer fills the four state words by the recurrence s[i+1] = s[i] * 1812433253 + 1,
// so every seed (0 included) gives a non-zero state. Same seed, same sequence, on
// every machine: stage layouts depend on it.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    using State = std::array<std::uint32_t, 4>;

    static void InitState(std::int32_t seed);
    static State GetState();
    static void SetState(const State& state);

    // Next raw 32-bit output.
    static std::uint32_t NextUInt();
    // A value in [0, 1], both ends reachable (23 bits of resolution).
    static float Value();
    // An integer in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
};

}  // namespace engine
