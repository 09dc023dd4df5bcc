// demo_entry.h -- the headless demo: the whole game on a virtual clock with the automatic
// aim, from the splash through a won and a lost stage, writing a screenshot of each screen.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "framework/app/launch_options.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/audio_event.h"

namespace Ombrel::App {

struct DemoAssets {
    std::filesystem::path assetsFolder;
    std::vector<Model::Gameplay::Asset<Model::Gameplay::AudioEvent>> audioEvents;
};

// Returns the process exit code; prints where the screenshots are.
int RunDemo(const Controllers::LaunchOptions& options,
            std::shared_ptr<const Model::GameConfig> config, DemoAssets assets);

}  // namespace Ombrel::App
