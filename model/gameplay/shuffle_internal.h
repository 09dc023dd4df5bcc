// shuffle_internal.h -- the shared list shuffle on the process-wide generator: for i from 0
// to n-2, swap element i with element Range(i, n). Private to this module.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Ombrel::Model::Gameplay::detail {

template <typename T>
void Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n - 1; ++i) {
        int j = engine::Random::Range(i, n);
        std::swap(list[i], list[j]);
    }
}

}  // namespace Ombrel::Model::Gameplay::detail
