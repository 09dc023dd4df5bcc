// price_text.h -- the price shown where the store has none of its own.
#pragma once

#include <string>

namespace Ombrel::Controllers::Store {

// A dollar sign and the cost with at most two decimals and no forced digits:
// 4.99 -> "$4.99", 5 -> "$5", 0.99 -> "$.99".
std::string FallbackPrice(float cost);

}  // namespace Ombrel::Controllers::Store
