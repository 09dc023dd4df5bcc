// failed_game_param.h -- handed to the failure screen: whether a boss or the last wave
// caused the loss (then no revive is offered).
#pragma once

#include <string_view>

namespace Ombrel::Controllers::MainMachine {

struct FailedGameParam {
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.FailedGameParam";
    bool KilledByBossOrLastWave = false;
};

}  // namespace Ombrel::Controllers::MainMachine
