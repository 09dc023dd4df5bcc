// time.cpp -- settings of the scene's clocks.
#include "engine/scene/time.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
// Guards the fixed step: a value below this minimum is logged and the previous step stays.
constexpr float kMinimumFixedDelta = 0.001f;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds >= kMinimumFixedDelta)) {
        Log::Error("SetFixedDeltaTime: " + std::to_string(seconds) + " s is below 1 ms; keeping " +
                   std::to_string(_fixedDelta));
        return;
    }
    _fixedDelta = seconds;
}

}  // namespace engine
