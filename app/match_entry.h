// match_entry.h -- the development entry: `--match` opens the play view over a default
// progress and plays one match, with the mouse in a window or by the automatic aim
// (`--autoplay`), headless on the virtual clock; a headless run ends with a one-line JSON summary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/launch_options.h"
#include "model/config/game/game_config.h"

namespace CLI {
class App;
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
};

void AddMatchFlags(CLI::App& app, MatchEntryOptions& options);

// Returns the process exit code.
int RunMatch(const MatchEntryOptions& match, const Controllers::LaunchOptions& launch,
             std::shared_ptr<const Model::GameConfig> config);

}  // namespace Ombrel::App
