// msm_log.h -- which diagnostic lines a state machine writes (bit flags).
#pragma once

namespace Ombrel::Util::ModularStateMachine {

enum class MSMLog : int { NOTHING = 0, STATE_CHANGES = 1, BEHAVIOR_CHANGES = 2 };

constexpr MSMLog operator|(MSMLog a, MSMLog b) {
    return static_cast<MSMLog>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(MSMLog set, MSMLog flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

}  // namespace Ombrel::Util::ModularStateMachine
