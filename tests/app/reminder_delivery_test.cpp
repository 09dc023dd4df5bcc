// `bounce-bastion --deliver-reminders` against a real session bus: a private dbus-daemon and a
// notification daemon of the test's own; the due reminder arrives, nothing else does, and a
// second run shows nothing again.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "services/notifications/desktop/reminder_schedule.h"

// Passes data between the child processes through one temporary folder. The bus puts its socket
// there, the notification daemon its `ready` and `record` files, and the game works on
// `reminders.json` under `data`. The start order matters: the daemon needs a listening bus, and
// the game needs a daemon to answer it, so the test waits for each one's file before going on.
// Record and schedule are read only after both game runs have exited.
extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace Desktop = Corvane::Runtime::LocalNotification::Desktop;

// A child process of the test, killed (by its own id) when the test ends.
class Child {
public:
    Child(std::vector<std::string> argv, const std::vector<std::string>& extraEnv) {
        // The inherited bus address is dropped, so a child sees only the one passed in `extraEnv`,
        // and never the desktop session's own bus.
        std::vector<std::string> env = extraEnv;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0)
                env.emplace_back(*e);
        // These arrays point into the strings of `argv` and `env`, so they are filled only once
        // `env` has stopped growing; a reallocation would leave the pointers dangling.
        std::vector<char*> args, envp;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // posix_spawn does not search PATH, so `argv[0]` must be a path. On failure the id becomes
        // 0, which `Started` reports and the destructor skips.
        if (::posix_spawn(&_pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0)
            _pid = 0;
    }
    ~Child() {
        // Once `Wait` has reaped the child, the system may give its id to another process, so it
        // must not be signalled again.
        if (_pid > 0 && !_done) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    bool Started() const { return _pid > 0; }
    int Wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _done = true;
        // A child ended by a signal gives -1, which cannot pass for exit code 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = 0;
    bool _done = false;
};

// Waits (in steps, at most `tries` of them) for `file` to appear.
bool AppearsSoon(const fs::path& file, int tries = 200) {
    // With the default, 200 steps of 25 ms give about 5 seconds.
    for (int i = 0; i < tries; ++i) {
        if (fs::exists(file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

std::vector<std::string> Lines(const fs::path& file) {
    // A file that cannot be opened gives an empty list.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(DeliverReminders, TheDueReminderArrivesOnTheSessionBusAndNothingElse) {
    const fs::path folder =
        fs::temp_directory_path() / ("bb-deliver-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    const fs::path socket = folder / "bus";
    const std::string address = "unix:path=" + socket.string();

    Child bus({BB_DBUS_DAEMON, "--session", "--nofork", "--nopidfile", "--address=" + address}, {});
    ASSERT_TRUE(bus.Started());
    ASSERT_TRUE(AppearsSoon(socket)) << "the private bus did not start";
    const std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + address};
    Child daemon({BB_FAKE_NOTIFICATION_DAEMON, (folder / "record").string(),
                  (folder / "ready").string(), "60"},
                 env);
    ASSERT_TRUE(AppearsSoon(folder / "ready")) << "the notification daemon did not start";

    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    Desktop::ReminderSchedule schedule;
    schedule.permission = Desktop::Permission::Granted;
    schedule.reminders = {
        {1, "Shown last week", "old", "Opened from Notification", now - 7 * 86400, true},
        {2, "Your wall needs you", "Come back", "Opened from Notification", now - 60, false},
        {3, "Not yet", "later", "Opened from Notification", now + 3600, false}};
    ASSERT_FALSE(schedule.Save(folder / "data" / "reminders.json"));

    // The second run finds reminder 2 already marked delivered by the first, so the record must
    // still hold one line.
    for (int run = 0; run < 2; ++run) {
        Child deliver({BB_GAME_EXECUTABLE, "--deliver-reminders", "--wait-for-clicks", "0",
                       "--data-dir", (folder / "data").string()},
                      env);
        ASSERT_TRUE(deliver.Started());
        EXPECT_EQ(deliver.Wait(), 0) << "run " << run;
    }
    EXPECT_EQ(Lines(folder / "record"),
              (std::vector<std::string>{"Bounce Bastion\tYour wall needs you\tCome back"}));
    std::string error;
    auto kept = Desktop::ReminderSchedule::Load(folder / "data" / "reminders.json", error);
    ASSERT_TRUE(kept) << error;
    ASSERT_EQ(kept->reminders.size(), 3u);
    EXPECT_TRUE(kept->reminders[1].delivered);
    EXPECT_FALSE(kept->reminders[2].delivered);
    fs::remove_all(folder);
}

}  // namespace
