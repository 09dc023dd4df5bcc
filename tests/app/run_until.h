// run_until.h -- runs the composition root's frames until its main machine is in a state.
#pragma once

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"

namespace Ombrel::App::Testing {

// True once the machine is in `state`, after at most `maxFrames` frames.
inline bool RunUntil(GameRoot& root, Controllers::MainMachine::MainMachineState state,
                     int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        root.Frame();
        if (root.Machine() && root.Machine()->CurrentStateId() == static_cast<int>(state))
            return true;
    }
    return false;
}

}  // namespace Ombrel::App::Testing
