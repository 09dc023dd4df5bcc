// match_entry.h -- the development entry: `--match` starts the game over a default progress at
// the chosen stage, gun, character and mode and plays one match, with the mouse in a window or by
// the automatic aim (`--autoplay`), headless on the virtual clock. It ends with a one-line JSON
// summary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/launch_options.h"

namespace engine::cli {
class CommandLine;
}

namespace Ombrel::App {

struct MatchEntryOptions {
    bool enabled = false;
    int stage = 0;
    std::string gun = "Submachine Gun";
    std::string character = "Dash";
    std::string mode = "regular";
    bool autoplay = false;
    std::uint32_t seed = 1;
    std::vector<std::string> screenshotEvery;  // N DIR
    int orbs = 0;                              // in the wallet, for the backups
    std::string screenshotPowerups;            // DIR: each powerup's first run, mid-effect
};

void AddMatchFlags(engine::cli::CommandLine& app, MatchEntryOptions& options);

// Returns the process exit code.
int RunMatch(const MatchEntryOptions& match, const Controllers::LaunchOptions& launch);

}  // namespace Ombrel::App
