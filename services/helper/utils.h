// utils.h -- text checks and number-list parsing used by the notification and rating
// services ("[0.916, 2.916]", "array: 1, 4, 7").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Corvane::Helper::Utils {

// False for none, the empty text and a text of exactly one blank; other
// whitespace-only texts count as valid.
bool IsStringValid(std::optional<std::string_view> value);

// Keeps only digits, '.' and ',', splits at every ',' and reads each piece with '.'
// as decimal point. None when any piece fails (an empty one included). Signs are
// dropped with everything else: "-1" reads as 1.
std::optional<std::vector<float>> ConvertStringToFloatList(std::string_view value);
// The same cleaning and splitting; each piece must be a 32-bit integer ("1.5" fails).
std::optional<std::vector<std::int32_t>> ConvertStringToIntList(std::string_view value);

}  // namespace Corvane::Helper::Utils
