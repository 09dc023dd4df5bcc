// stats.h -- the statistics table; kept in the save although no rule uses it yet.
#pragma once

#include <cstdint>

#include "model/progress/string_map.h"

namespace Ombrel::Model::SaveFile {

class Stats {
public:
    StringMap<std::int32_t> stats;

    friend bool operator==(const Stats&, const Stats&) = default;
};

}  // namespace Ombrel::Model::SaveFile
