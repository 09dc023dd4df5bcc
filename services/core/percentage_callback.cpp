// percentage_callback.cpp -- handlers of the progress texts.
#include "services/core/percentage_callback.h"

namespace Corvane::Runtime {

void PercentageCallback::Invoke(std::string_view text) const {
    const std::string value(text);
    _handlers.Invoke(value);
}

}  // namespace Corvane::Runtime
