// reminder_entry.cpp -- the delivery run and the game started from a clicked reminder.
#include "app/reminder_entry.h"

#include <spawn.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/cli/command_line.h"
#include "engine/core/folders.h"
#include "engine/core/log.h"
#include "services/notifications/desktop/freedesktop_notifier.h"
#include "services/notifications/desktop/reminder_delivery.h"

// Shows the due reminders on the desktop, then turns at most one click into a running game. The
// delivery's report yields pairs of notification id and reminder data; these become the table in
// which a clicked id finds the data for the new process. One notifier serves both the delivery and
// the wait for clicks, so it has to live through the whole run.
extern char** environ;

namespace Ombrel::App {

namespace Desktop = Corvane::Runtime::LocalNotification::Desktop;

namespace {

// Starts the game from a reminder, without waiting for it. Only the reminder's own data goes on
// its command line, as one argument.
void StartGameFrom(const std::string& customData) {
    // With an error_code, read_symlink reports a failure instead of throwing, so a failed lookup
    // ends in a log line.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        engine::Log::Error("Reminders: cannot find the game to start: " + error.message());
        return;
    }
    // The data folder is passed on so that the started game works on the same save and settings as
    // this run.
    std::vector<std::string> argv = {self.string(), "--opened-from-notification", customData,
                                     "--data-dir", engine::Folders::DataFolder().string()};
    // posix_spawn wants writable char pointers closed by a null one. They point into the strings
    // of argv, which must stay unchanged until the call returns.
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value, and zero only means the process was created.
    if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        engine::Log::Error("Reminders: the game could not be started");
}

}  // namespace

void AddReminderFlags(engine::cli::CommandLine& app, ReminderEntryOptions& options) {
    app.AddFlag("--deliver-reminders", options.enabled,
                "Show the due reminders on the desktop (the reminder timer runs this)");
    app.AddOption("--wait-for-clicks", options.waitForClicks,
                  "--deliver-reminders: seconds to wait for a click on a shown reminder")
        .Range(0, 3600);
}

int RunReminderDelivery(const ReminderEntryOptions& reminders,
                        const Controllers::LaunchOptions& /*launch*/) {
    Desktop::FreedesktopNotifier notifier;
    if (!notifier.Connected()) {
        engine::Log::Error("Reminders: no session bus: " + notifier.ConnectError());
        return 1;
    }
    const Desktop::DeliveryReport report = Desktop::DeliverDueReminders(
        engine::Folders::DataFolder(), std::chrono::system_clock::now(), notifier);
    std::printf("bounce-bastion: delivered %zu reminder(s), %d failed\n", report.shown.size(),
                report.failed);
    // Without the flush, a redirected stdout could hold this line back for the whole wait that
    // follows.
    std::fflush(stdout);
    if (!report.error.empty())
        engine::Log::Error("Reminders: " + report.error);
    // With nothing on screen there is nothing to click, so the run ends here. Once a reminder was
    // shown, an error is only logged and the exit code stays 0.
    if (report.shown.empty())
        return report.error.empty() ? 0 : 1;

    std::map<std::uint32_t, std::string> dataById(report.shown.begin(), report.shown.end());
    bool started = false;
    notifier.WaitForClicks(std::chrono::seconds(reminders.waitForClicks), [&](std::uint32_t id) {
        const auto it = dataById.find(id);
        if (it == dataById.end() || started)
            return;
        started = true;  // one game, however many clicks
        StartGameFrom(it->second);
    });
    return 0;
}

}  // namespace Ombrel::App
