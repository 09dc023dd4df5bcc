// routine_util.h -- small ready-made routines.
#pragma once

#include <functional>
#include <utility>

#include "engine/scene/routine.h"

namespace Ombrel::Util {

struct RoutineUtil {
    // Waits `seconds` of scaled game time (standing still while the game is paused),
    // then calls `callback` when one is given. Start it on a routine host.
    static engine::Routine CallAfterSeconds(float seconds, std::function<void()> callback) {
        co_await engine::WaitForSeconds(seconds);
        if (callback)
            callback();
    }
};

}  // namespace Ombrel::Util
