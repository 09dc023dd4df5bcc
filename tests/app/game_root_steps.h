// Small steps the composition root's suites share: a fresh data folder and running frames until
// the main machine reaches a state.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"

namespace Ombrel::App::Testing {

// "<temp>/bb-<suite>-<pid>/<name>", emptied.
inline std::filesystem::path FreshFolder(const std::string& suite, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("bb-" + suite + "-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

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
