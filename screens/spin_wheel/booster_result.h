// booster_result.h -- what the wheel hands the prize screen: the booster won and how many
// wedges the wheel had when it stopped (the won one included).
#pragma once

#include <string_view>

#include "model/gameplay/asset.h"
#include "model/gameplay/booster.h"

namespace Ombrel::Controllers::MainMachine {

class BoosterResult {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.BoosterResult";

    Model::Gameplay::Asset<Model::Gameplay::Booster> Reward;
    int RemainingRewards = 0;
};

}  // namespace Ombrel::Controllers::MainMachine
