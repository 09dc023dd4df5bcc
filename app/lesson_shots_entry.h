// lesson_shots_entry.h -- `bounce-bastion --lesson-shots DIR`: a picture of each one-time
// lesson's first step, drawn by the game offscreen. Each lesson is reached from a save of its
// own in a temporary folder (a player who has had the earlier lessons, at the stage where this
// one comes), played on by the automatic aim; the player's own save is never touched.
#pragma once

#include <string>

#include "app/shell/launch_options.h"

namespace engine::cli {
class CommandLine;
}

namespace Ombrel::App {

struct LessonShotsOptions {
    std::string folder;  // empty: not asked for
};

void AddLessonShotsFlags(engine::cli::CommandLine& app, LessonShotsOptions& options);

// Returns the process exit code: 0 when every lesson was drawn.
int RunLessonShots(const LessonShotsOptions& shots, const Controllers::LaunchOptions& launch);

}  // namespace Ombrel::App
