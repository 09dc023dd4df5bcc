// reminder_entry.h -- `bounce-bastion --deliver-reminders`, which the reminder timer runs: shows
// the due reminders through the desktop's notification daemon, marks them delivered, and waits a
// while for a click, which starts the game from that reminder.
#pragma once

#include "app/shell/launch_options.h"

namespace engine::cli {
class CommandLine;
}

namespace Ombrel::App {

struct ReminderEntryOptions {
    bool enabled = false;
    // Seconds to wait for a click on a shown reminder (none shown: no wait).
    int waitForClicks = 600;
};

void AddReminderFlags(engine::cli::CommandLine& app, ReminderEntryOptions& options);

// Returns the process exit code: 0 when delivered (or nothing was due), 1 when the session bus
// or the schedule could not be used.
int RunReminderDelivery(const ReminderEntryOptions& reminders,
                        const Controllers::LaunchOptions& launch);

}  // namespace Ombrel::App
