// demo_entry.h -- the headless demo: the whole game on a virtual clock with the automatic
// aim, from the splash through a won and a lost stage, writing a screenshot of each screen.
#pragma once

#include "app/shell/launch_options.h"

namespace Ombrel::App {

// Returns the process exit code; prints where the screenshots are.
int RunDemo(const Controllers::LaunchOptions& options);

}  // namespace Ombrel::App
