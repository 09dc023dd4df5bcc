// reminder_timer.cpp -- unit files, systemd quoting and the systemctl calls.
#include "services/notifications/desktop/reminder_timer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/core/atomic_file.h"

// Writes a systemd service and timer for the user and switches them on or off through systemctl.
// Install builds the service text, writes both files, reloads systemd and then enables the timer;
// Remove disables the timer before it deletes the files and reloads. Commands go through the
// runner in the settings, which falls back to the spawn-and-wait function here. Errors come back
// as text, and no value means success.
extern char** environ;

namespace Corvane::Runtime::LocalNotification::Desktop {

namespace {

// One argument of ExecStart: quoted, with systemd's specifiers and variables escaped.
std::optional<std::string> QuoteForSystemd(const std::string& text) {
    // For example, a"b%c$d becomes "a\"b%%c$$d", which systemd reads back as the original text.
    std::string out = "\"";
    for (const char c : text) {
        // A line break would end the ExecStart line inside the argument, so such text is refused
        // rather than escaped.
        if (c == '\n' || c == '\r' || c == '\0')
            return std::nullopt;
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int RunCommand(const std::vector<std::string>& argv) {
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    // These pointers lead into the strings of `argv`, which must stay unchanged until the spawn;
    // the list has to end with a null pointer.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The child gets this process's environment, which `systemctl --user` needs to find the user's
    // session.
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0)
        return -1;
    // An exit with status 3 gives 3; a program ended by a signal has no exit status and gives -1,
    // like a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path UserUnitFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is ignored like an unset or empty one, and $HOME/.config is used.
    if (config && *config && std::filesystem::path(config).is_absolute()) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".config";
    }
    return base / "systemd" / "user";
}

ReminderTimer::ReminderTimer(ReminderTimerSettings settings) : _settings(std::move(settings)) {
    if (_settings.unitFolder.empty())
        _settings.unitFolder = UserUnitFolder();
    if (!_settings.run)
        _settings.run = RunCommand;
}

std::filesystem::path ReminderTimer::ServiceFile() const {
    return _settings.unitFolder / (std::string(ReminderTimerSettings::kUnitName) + ".service");
}

std::filesystem::path ReminderTimer::TimerFile() const {
    return _settings.unitFolder / (std::string(ReminderTimerSettings::kUnitName) + ".timer");
}

// Quotes each argument on its own and joins them with spaces. An empty result means one of them
// could not be quoted, which Install reports before it writes a file.
std::string ReminderTimer::ServiceText() const {
    std::string command;
    for (const std::string& arg :
         {_settings.executable.string(), std::string("--deliver-reminders"),
          std::string("--data-dir"), _settings.dataFolder.string()}) {
        std::optional<std::string> quoted = QuoteForSystemd(arg);
        if (!quoted)
            return {};
        command += (command.empty() ? "" : " ") + *quoted;
    }
    return "[Unit]\nDescription=Bounce Bastion reminders\n\n[Service]\nType=oneshot\nExecStart=" +
           command + "\n";
}

// `*:0/15` fires at minutes 0, 15, 30 and 45 of each hour. Persistent=true makes systemd run the
// service once on activation if a run was missed while the timer was inactive.
std::string ReminderTimer::TimerText() {
    return "[Unit]\nDescription=Bounce Bastion reminders, every quarter of an hour\n\n"
           "[Timer]\nOnCalendar=*:0/15\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n";
}

int ReminderTimer::Systemctl(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"systemctl", "--user"});
    return _settings.run(arguments);
}

std::optional<std::string> ReminderTimer::Install() {
    const std::string service = ServiceText();
    if (service.empty())
        return std::string("the game's path cannot be written into a unit file");
    std::error_code ec;
    std::filesystem::create_directories(_settings.unitFolder, ec);
    if (auto error = engine::WriteFileAtomically(ServiceFile(), service))
        return error;
    if (auto error = engine::WriteFileAtomically(TimerFile(), TimerText()))
        return error;
    // Without the reload, systemd could go on using older units it had already loaded.
    if (Systemctl({"daemon-reload"}) != 0)
        return std::string("systemctl --user daemon-reload failed");
    const std::string timer = std::string(ReminderTimerSettings::kUnitName) + ".timer";
    // `enable` ties the timer to timers.target for later logins, and `--now` starts it at once.
    if (Systemctl({"enable", "--now", timer}) != 0)
        return std::string("systemctl --user enable --now " + timer + " failed");
    return std::nullopt;
}

std::optional<std::string> ReminderTimer::Remove() {
    if (!IsInstalled())
        return std::nullopt;
    const std::string timer = std::string(ReminderTimerSettings::kUnitName) + ".timer";
    // Runs while the unit files still exist. Its status is only kept here, so the files are
    // removed even when disabling fails, and the error is returned afterwards.
    const int disabled = Systemctl({"disable", "--now", timer});
    std::error_code ec;
    std::filesystem::remove(TimerFile(), ec);
    std::filesystem::remove(ServiceFile(), ec);
    Systemctl({"daemon-reload"});
    if (disabled != 0)
        return std::string("systemctl --user disable --now " + timer + " failed");
    return std::nullopt;
}

bool ReminderTimer::IsInstalled() const {
    std::error_code ec;
    // One file is enough, so Remove also cleans up after an Install that stopped between its two
    // writes.
    return std::filesystem::exists(TimerFile(), ec) || std::filesystem::exists(ServiceFile(), ec);
}

}  // namespace Corvane::Runtime::LocalNotification::Desktop
