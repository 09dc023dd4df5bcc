// list_extensions.h -- in-place shuffle and copy-without-one-element for sequences.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Ombrel::Util {

struct IListExtensions {
    // Forward Fisher-Yates on the process-wide generator: for each position i the
    // element swapped in comes uniformly from [i, n). Draws n - 1 numbers, so the
    // generator's sequence (and every seeded outcome after it) is reproducible.
    template <typename List>
    static void Shuffle(List& list) {
        const std::size_t n = list.size();
        if (n < 2)
            return;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            auto j = static_cast<std::size_t>(
                engine::Random::Range(static_cast<int>(i), static_cast<int>(n)));
            using std::swap;
            swap(list[i], list[j]);
        }
    }

    // A new array one shorter: the elements before `index`, then those after it.
    // `index` must be valid.
    template <typename T>
    static std::vector<T> RemoveAt(const std::vector<T>& array, int index) {
        assert(index >= 0 && static_cast<std::size_t>(index) < array.size());
        std::vector<T> result;
        result.reserve(array.size() - 1);
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (static_cast<int>(i) != index)
                result.push_back(array[i]);
        }
        return result;
    }
};

}  // namespace Ombrel::Util
