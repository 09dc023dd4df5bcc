// Desktop reminders: the kept schedule, the answer to the game's question, the timer's units and
// systemctl calls (never the real ones), and delivery of due reminders only.
#include "services/notifications/desktop/desktop_notifications_service.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "services/notifications/desktop/reminder_delivery.h"
#include "tests/services/platform/temp_folder.h"

namespace Corvane::Runtime::LocalNotification::Desktop {
namespace {

using namespace std::chrono_literals;
using Commands = std::vector<std::vector<std::string>>;

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// text comparison.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the service's outside contacts with members of the fixture: the question waits in
// pending, systemctl calls are recorded in commands, and the clock is the fixed now. Files go to a
// temporary folder.
class DesktopReminders : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so a service must not outlive it. Calling this twice in a
    // test imitates a second run, as both services share one data folder.
    std::unique_ptr<DesktopNotificationsService> Make() {
        DesktopNotificationsSettings s;
        s.dataFolder = folder.Path() / "data";
        // Keeps the answer function instead of calling it, so a test decides when and how the
        // player replies; an empty pending means nothing was asked.
        s.askPlayer = [this](std::function<void(bool)> answer) { pending = std::move(answer); };
        s.timer.unitFolder = folder.Path() / "config" / "systemd" / "user";
        s.timer.executable = "/opt/bounce bastion/bounce-bastion";
        s.timer.dataFolder = s.dataFolder;
        // Returns 0, the exit code of a command that succeeded, so the code under test carries on
        // as if systemctl had run.
        s.timer.run = [this](const std::vector<std::string>& argv) {
            commands.push_back(argv);
            return 0;
        };
        s.now = [this] { return now; };
        return std::make_unique<DesktopNotificationsService>(std::move(s), log);
    }
    OutgoingNotification Reminder(std::chrono::seconds delay, std::string title) {
        OutgoingNotification n;
        n.title = std::move(title);
        n.text = "body";
        n.delay = delay;
        n.customData = kOpenedFromNotificationData;
        return n;
    }

    engine::LogCapture capture;
    Corvane::testing::TempFolder folder;
    Log log;
    std::function<void(bool)> pending;
    Commands commands;
    // A fixed time of 1000000 hours after the epoch, or 3600000000 seconds, makes the stored times
    // exactly predictable.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1000000h);
};

// Two stages are covered: a reminder sent before Initialize() is not kept, and Initialize() asks
// the question but installs nothing while it is unanswered.
TEST_F(DesktopReminders, NothingIsInstalledOrKeptBeforeThePlayerSaysYes) {
    auto service = Make();
    service->Send(Reminder(1h, "early"));
    EXPECT_TRUE(service->Schedule().reminders.empty());
    service->Initialize();
    ASSERT_TRUE(pending);
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(service->Timer().IsInstalled());
    EXPECT_FALSE(service->IsPermissionGranted());
}

TEST_F(DesktopReminders, YesInstallsTheTimerAndTheAnswerIsKept) {
    auto service = Make();
    service->Initialize();
    pending(true);
    EXPECT_TRUE(service->IsPermissionGranted());
    // The order matters: systemd has to reread its unit files before it can enable the timer just
    // written.
    EXPECT_EQ(
        commands,
        (Commands{{"systemctl", "--user", "daemon-reload"},
                  {"systemctl", "--user", "enable", "--now", "bounce-bastion-reminders.timer"}}));
    // The executable's path contains a space, so without the quotes systemd would split it into
    // two words.
    const std::string unit = Read(service->Timer().ServiceFile());
    EXPECT_NE(unit.find("ExecStart=\"/opt/bounce bastion/bounce-bastion\" \"--deliver-reminders\""),
              std::string::npos)
        << unit;
    EXPECT_NE(Read(service->Timer().TimerFile()).find("OnCalendar="), std::string::npos);

    // A later run asks nothing and keeps the yes.
    pending = nullptr;
    // Emptying pending first makes a repeated question visible. The new service can know the yes
    // only from the data folder.
    auto again = Make();
    again->Initialize();
    EXPECT_FALSE(pending);
    EXPECT_TRUE(again->IsPermissionGranted());
}

TEST_F(DesktopReminders, NoRemovesAnInstalledTimer) {
    auto service = Make();
    // Install() returns an error text when it fails, so a false result means success.
    ASSERT_FALSE(service->Timer().Install());
    // Drops the commands of the installation, so that front() below is the first command of the
    // removal.
    commands.clear();
    service->Initialize();
    pending(false);
    EXPECT_FALSE(service->IsPermissionGranted());
    EXPECT_FALSE(service->Timer().IsInstalled());
    EXPECT_EQ(commands.front(), (std::vector<std::string>{"systemctl", "--user", "disable", "--now",
                                                          "bounce-bastion-reminders.timer"}));
}

// "one" and "two" are cancelled before "three" is sent, so just one reminder remains. The file is
// loaded anew to check what was saved, not what the service holds in memory.
TEST_F(DesktopReminders, TheSeriesIsKeptAndReplacedInTheDataFolder) {
    auto service = Make();
    service->Initialize();
    pending(true);
    service->Send(Reminder(24h, "one"));
    service->Send(Reminder(72h, "two"));
    service->CancelAll();
    service->Send(Reminder(48h, "three"));
    std::string error;
    auto kept = ReminderSchedule::Load(service->ScheduleFile(), error);
    ASSERT_TRUE(kept) << error;
    ASSERT_EQ(kept->reminders.size(), 1u);
    EXPECT_EQ(kept->reminders[0].title, "three");
    // fireAt is an absolute time in whole seconds since the epoch: 1000048 hours give 3600172800.
    EXPECT_EQ(
        kept->reminders[0].fireAt,
        std::chrono::duration_cast<std::chrono::seconds>((now + 48h).time_since_epoch()).count());
}

// The broken file exists before the service is made, and the report is expected before
// Initialize(), so the schedule is read during construction. Even after a yes and a new reminder
// the file must keep its bytes, so that its contents are not lost.
TEST_F(DesktopReminders, AnUnreadableScheduleIsLeftAloneAndReported) {
    std::filesystem::create_directories(folder.Path() / "data");
    std::ofstream(folder.Path() / "data" / "reminders.json") << "{not json";
    auto service = Make();
    EXPECT_TRUE(capture.HasPart("is kept as it is"));
    service->Initialize();
    pending(true);
    service->Send(Reminder(1h, "x"));
    EXPECT_EQ(Read(folder.Path() / "data" / "reminders.json"), "{not json");
}

TEST(ReminderTimerUnits, PathsAreQuotedForSystemdAndANewlineIsRefused) {
    ReminderTimerSettings s;
    s.unitFolder = "/nowhere";
    s.executable = "/games/100%$fun\"/bb";
    s.dataFolder = "/data";
    // In a unit file "%" starts a specifier and "$" a variable, so both are doubled, and the quote
    // gets a backslash.
    EXPECT_NE(ReminderTimer(s).ServiceText().find("\"/games/100%%$$fun\\\"/bb\""),
              std::string::npos);
    // A newline would end the ExecStart line and turn the rest of the path into a directive of its
    // own.
    s.executable = "/games/bad\nExecStartPre=/bin/rm";
    bool ran = false;
    s.run = [&ran](const std::vector<std::string>&) {
        ran = true;
        return 0;
    };
    EXPECT_TRUE(ReminderTimer(s).Install().has_value());
    // The refusal has to come before any systemctl call, not after a failed one.
    EXPECT_FALSE(ran);
}

TEST(ReminderTimerUnits, TheUserFolderFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. The environment
    // belongs to the whole process, so it is put back below; old tells an unset variable from an
    // empty one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/bb-config-test", 1);
    EXPECT_EQ(UserUnitFolder(), std::filesystem::path("/tmp/bb-config-test/systemd/user"));
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// Records titles and always reports success, with numbers counting up from 1.
class RecordingDisplay : public INotificationDisplay {
public:
    std::optional<std::uint32_t> Show(const std::string& title, const std::string&,
                                      std::string&) override {
        shown.push_back(title);
        return static_cast<std::uint32_t>(shown.size());
    }
    std::vector<std::string> shown;
};

// "old" is past its time but already flagged true, "due" is one minute late and not flagged, and
// "later" lies two hours ahead, so one title is expected. The second delivery stays silent only if
// the first one recorded in the file what it had shown.
TEST_F(DesktopReminders, DeliveryShowsOnlyDueRemindersAndOnlyOnce) {
    ReminderSchedule schedule;
    schedule.permission = Permission::Granted;
    const auto at = [&](std::chrono::system_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::seconds>((now + d).time_since_epoch())
            .count();
    };
    schedule.reminders = {{1, "old", "b", "d", at(-48h), true},
                          {2, "due", "b", "d", at(-1min), false},
                          {3, "later", "b", "d", at(2h), false}};
    ASSERT_FALSE(schedule.Save(folder.Path() / "reminders.json"));
    RecordingDisplay display;
    DeliverDueReminders(folder.Path(), now, display);
    DeliverDueReminders(folder.Path(), now, display);
    EXPECT_EQ(display.shown, (std::vector<std::string>{"due"}));

    schedule.permission = Permission::Refused;
    // The schedule in memory still has "due" unflagged, so saving it undoes the record of the
    // first delivery. Three hours on, "due" and "later" would both be shown, and only the refused
    // permission holds the count at 1.
    ASSERT_FALSE(schedule.Save(folder.Path() / "reminders.json"));
    DeliverDueReminders(folder.Path(), now + 3h, display);
    EXPECT_EQ(display.shown.size(), 1u);
}

}  // namespace
}  // namespace Corvane::Runtime::LocalNotification::Desktop
