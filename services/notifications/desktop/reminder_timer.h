// reminder_timer.h -- the systemd user timer that runs `bounce-bastion --deliver-reminders`
// every quarter of an hour: its two unit files under $XDG_CONFIG_HOME/systemd/user (default
// ~/.config) and the systemctl calls that enable or disable it. The game installs it only on
// the player's yes and removes it on a no.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Runtime::LocalNotification::Desktop {

// Runs a program with its arguments (no shell) and gives its exit status; -1 when it could
// not be started.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;

// The real one: spawns the program found on PATH and waits for it.
int RunCommand(const std::vector<std::string>& argv);

struct ReminderTimerSettings {
    static constexpr const char* kUnitName = "bounce-bastion-reminders";

    // The folder the unit files go into; empty: the user's systemd folder.
    std::filesystem::path unitFolder;
    // The game's executable and the data folder the delivery reads.
    std::filesystem::path executable;
    std::filesystem::path dataFolder;
    // Empty: RunCommand.
    CommandRunner run;
};

// $XDG_CONFIG_HOME/systemd/user, or ~/.config/systemd/user.
std::filesystem::path UserUnitFolder();

class ReminderTimer {
public:
    explicit ReminderTimer(ReminderTimerSettings settings);

    // Writes the units and enables the timer; the error, or nothing.
    std::optional<std::string> Install();
    // Disables the timer and removes the units; nothing to remove is no error.
    std::optional<std::string> Remove();
    bool IsInstalled() const;

    std::filesystem::path ServiceFile() const;
    std::filesystem::path TimerFile() const;
    // The unit files' texts (the service's command line quoted for systemd).
    std::string ServiceText() const;
    static std::string TimerText();

private:
    int Systemctl(std::vector<std::string> arguments) const;

    ReminderTimerSettings _settings;
};

}  // namespace Corvane::Runtime::LocalNotification::Desktop
