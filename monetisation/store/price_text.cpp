// price_text.cpp -- through the engine's format, as the designers wrote it.
#include "monetisation/store/price_text.h"

#include <cmath>

#include "engine/core/format.h"

namespace Ombrel::Controllers::Store {

std::string FallbackPrice(float cost) {
    // The designer's 4.99 is held as 4.98999...: format the two-decimal value it stands for.
    const double cents = std::round(static_cast<double>(cost) * 100.0);
    return engine::Format("${0:####.##}", cents / 100.0);
}

}  // namespace Ombrel::Controllers::Store
