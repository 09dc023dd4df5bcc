// main_machine_msm.cpp -- registers the main state table with the behaviours the
// modules provided.
//
// Within a state, behaviours are entered in the order listed and exited last first;
// a behaviour listed by both the old and the new state survives the change. That is
// what keeps one match alive across PLAYING, PLAYING_BACKUP, PLAYING_PURCHASE_COINS,
// PAUSED and FAILED_STAGE, the upgrade screen under SETTINGS and the spin wheel under
// BOOSTERS_REWARD.
#include "app/shell/main_machine_msm.h"

namespace Ombrel::Controllers::MainMachine {

using Util::ModularStateMachine::MSMLog;

MainMachineMsm::MainMachineMsm(engine::Handle<Util::RoutineRunner> cr,
                               const MainStateBehaviors& behaviors)
    : Msm(cr) {
    for (const auto& row : MainStateTable()) {
        auto state = NewState(row.state);
        // Kinds were checked when the types were provided (Bh or ControlBh).
        for (const auto& slot : row.behaviors) {
            if (auto type = behaviors.Find(slot.name); type.IsValid())
                state.Behaviors->push_back(type);
        }
    }
    Logging = MSMLog::STATE_CHANGES;
}

}  // namespace Ombrel::Controllers::MainMachine
