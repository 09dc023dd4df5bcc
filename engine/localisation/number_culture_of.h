// number_culture_of.h -- the digit grouping and decimal mark of a locale ("pt_BR.UTF-8",
// "de-DE", "en"), for "{0:n0}"-style numbers in the device's culture.
#pragma once

#include <string_view>

#include "engine/core/format.h"

namespace engine {

NumberCulture NumberCultureOf(std::string_view locale);

}  // namespace engine
