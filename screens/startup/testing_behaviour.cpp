/*
 * Fills in made-up stage results and, where save data is present, unlocks every configured gun,
 * then asks for the victory state.
 */
#include "screens/startup/testing_behaviour.h"

#include <memory>

#include "model/config/game/constants.h"
#include "model/gameplay/stage_results.h"
#include "model/progress/persistent_data.h"

namespace Ombrel::Controllers::MainMachine {

void TestingBehaviour::Enter() {
    auto results = std::make_shared<Model::Gameplay::StageResults>();
    results->earnedCoins = 56;
    SetParam<Model::Gameplay::StageResults>(results);
    // These writes go into the loaded progress itself, not a copy made for this state.
    if (Has<Model::SaveFile::PersistentData>()) {
        auto& progress = Get<Model::SaveFile::PersistentData>()->gameProgress;
        progress.selectedGunId = "Shotgun";
        if (const auto& config = Model::Constants::Config) {
            for (const auto& gun : config->Guns) {
                auto& weapon = progress.GetWeaponProgress(gun->name);
                weapon.Unlocked = true;
                weapon.powerLevel = 25;
            }
        }
    }
    // Comes last so that the results and weapon progress are set before the change is requested.
    ChangeState(MainMachineState::VICTORY);
}

}  // namespace Ombrel::Controllers::MainMachine
