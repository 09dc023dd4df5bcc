// Shuffle and RemoveAt.
#include "framework/util/list_extensions.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "engine/core/random.h"

namespace Ombrel::Util {
namespace {

// Checks Shuffle by statistics, by replaying its draws and on lists too short to shuffle, then
// RemoveAt through a table. The Shuffle tests seed the global generator first, so their results
// are repeatable and the tolerances cannot fail at random.
TEST(IListExtensions, ShuffleOfTwoSwapsAboutHalfTheTime) {
    engine::Random::InitState(1234);
    constexpr int kRuns = 20000;
    int swapped = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<int> list{1, 2};
        IListExtensions::Shuffle(list);
        if (list[0] == 2)
            ++swapped;
    }
    EXPECT_NEAR(static_cast<double>(swapped) / kRuns, 0.5, 0.02);
}

TEST(IListExtensions, ShuffleOfThreeGivesEveryOrderEquallyOften) {
    engine::Random::InitState(99);
    constexpr int kRuns = 30000;
    std::map<std::vector<int>, int> seen;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<int> list{0, 1, 2};
        IListExtensions::Shuffle(list);
        ++seen[list];
    }
    // Three elements have 3! = 6 orders. Each should come up about 5000 times in 30000 runs, and
    // the tolerance allows 450 either way.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count / double(kRuns), 1.0 / 6, 0.015);
}

TEST(IListExtensions, ShuffleDrawsForwardFromTheGlobalGenerator) {
    engine::Random::InitState(7);
    std::vector<char> expected{'a', 'b', 'c', 'd', 'e'};
    // Swaps each position with itself or a later one. For five elements i runs from 0 to 3, four
    // draws, as the last element has no choice left.
    for (int i = 0; i + 1 < 5; ++i)
        std::swap(expected[i], expected[engine::Random::Range(i, 5)]);

    // Rewinds the generator so Shuffle gets the same numbers as the loop above.
    engine::Random::InitState(7);
    std::vector<char> list{'a', 'b', 'c', 'd', 'e'};
    IListExtensions::Shuffle(list);
    EXPECT_EQ(list, expected);
}

TEST(IListExtensions, ShuffleLeavesShortListsAndTheGeneratorAlone) {
    engine::Random::InitState(5);
    auto before = engine::Random::GetState();
    std::vector<int> empty;
    std::vector<int> one{42};
    IListExtensions::Shuffle(empty);
    IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    // An unchanged state proves that nothing was drawn, so short lists do not shift the sequence
    // for other users.
    EXPECT_EQ(engine::Random::GetState(), before);
}

TEST(IListExtensions, RemoveAt) {
    struct Case {
        std::vector<std::string> in;
        int index;
        std::vector<std::string> out;
    };
    // Middle, first, last and sole element.
    const std::array<Case, 4> cases{{
        {{"a", "b", "c"}, 1, {"a", "c"}},
        {{"a", "b", "c"}, 0, {"b", "c"}},
        {{"a", "b", "c"}, 2, {"a", "b"}},
        {{"a"}, 0, {}},
    }};
    for (const auto& c : cases) {
        EXPECT_EQ(IListExtensions::RemoveAt(c.in, c.index), c.out) << "index " << c.index;
    }
}

}  // namespace
}  // namespace Ombrel::Util
