// game_prompts.h -- the reminders and the rating prompt on the services root, with the game's
// own questions: the desktop's reminder service (schedule in the data folder, the timer on the
// player's yes) and the review dialog.
#pragma once

#include <filesystem>

#include "engine/render/camera.h"
#include "engine/scene/handle.h"
#include "services/notifications/desktop/reminder_timer.h"

namespace Corvane::Runtime {
class CvMain;
}

namespace Ombrel::App {

struct GamePromptsSetup {
    std::filesystem::path dataFolder;
    // The clicked reminder's data the game was started with; empty when none.
    std::string openedFromNotification;
    engine::Handle<engine::Camera> uiCamera;
    // Where the timer's units go (empty: the user's systemd folder) and how systemctl runs
    // (empty: the real one). Tests point both elsewhere.
    std::filesystem::path reminderUnitFolder;
    Corvane::Runtime::LocalNotification::Desktop::CommandRunner reminderCommands;
};

void InstallGamePrompts(Corvane::Runtime::CvMain& root, const GamePromptsSetup& setup);

}  // namespace Ombrel::App
