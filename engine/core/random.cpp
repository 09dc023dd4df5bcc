// random.cpp -- xorshift128 behind the process-wide generator.
#include "engine/core/random.h"

namespace engine {
namespace {

// Keeps one four-word state and derives every number from it. InitState or SetState chooses the
// point in the sequence, NextUInt advances it by one step, and Value and both Range overloads draw
// through NextUInt. Any added, dropped or reordered draw therefore changes all later results.
constexpr std::uint32_t kSeedMultiplier = 1812433253u;
constexpr std::uint32_t kValueMask = 0x7FFFFFu;  // 23 bits
constexpr float kValueScale = 1.0f / static_cast<float>(kValueMask);

Random::State& Current() {
    static Random::State state = [] {
        Random::State s{};
        s[0] = 0;
        // Matches InitState(0), so an unseeded run is repeatable as well.
        for (int i = 1; i < 4; ++i) s[i] = s[i - 1] * kSeedMultiplier + 1u;
        return s;
    }();
    return state;
}

}  // namespace

void Random::InitState(std::int32_t seed) {
    State& s = Current();
    s[0] = static_cast<std::uint32_t>(seed);
    for (int i = 1; i < 4; ++i) s[i] = s[i - 1] * kSeedMultiplier + 1u;
}

Random::State Random::GetState() { return Current(); }

// The words must not all be zero, because xorshift never leaves that state.
void Random::SetState(const State& state) { Current() = state; }

std::uint32_t Random::NextUInt() {
    State& s = Current();
    std::uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

float Random::Value() { return static_cast<float>(NextUInt() & kValueMask) * kValueScale; }

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so an empty range does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened because the difference of two ints can overflow int. For Range(-2, 3) the span is 5,
    // and a draw of 7 gives -2 + 2 = 0.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextUInt() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    if (t <= 0.0f) return minInclusive;
    // Returns the bound itself, free of rounding in the formula below.
    if (t >= 1.0f) return maxInclusive;
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
