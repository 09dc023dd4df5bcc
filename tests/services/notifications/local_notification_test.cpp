// Reminders: the days from the remote configuration, the rotating texts, the permission rule
// and the series replaced on every pause.
#include "services/notifications/local_notification_component.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/localisation/localisation.h"
#include "tests/services/core/services_fixture.h"
#include "tests/services/notifications/fake_notifications_service.h"

namespace Corvane::Runtime::LocalNotification {
namespace {

using namespace std::chrono_literals;
using testing::FakeNotificationsService;

// Drives the reminder component through a scripted pause, quit and permission question, and checks
// what reaches a recording notification service. The fixture writes the remote configuration,
// installs the component on the services root with the fake service and an adjustable clock, then
// runs frames until the configuration has arrived or a limit is hit. Tests then call the component
// directly and read the fixture's call record. Permission has to be asked before anything is sent,
// so most scheduling tests begin with that call.
constexpr const char* kThreeTexts = R"({
  "LocalNotification/0_title": "T0", "LocalNotification/0_description": "D0",
  "LocalNotification/1_title": "T1", "LocalNotification/1_description": "D1",
  "LocalNotification/2_title": "T2", "LocalNotification/2_description": "D2"
})";

// Owns everything the component reads or writes from outside: the texts, the call record and the
// clock. Tests change these members directly to steer it.
class Reminders : public Runtime::testing::ServicesFixture {
protected:
    // Starts the services with `remote` as the remote configuration document (none: no file).
    LocalNotificationComponent& Start(const char* remote, const char* texts = kThreeTexts) {
        // The file has to exist before the services start, because they read it during start-up.
        if (remote != nullptr)
            std::ofstream(folder.Path() / "remote_config.json") << remote;
        CvMain& services = Install(texts);
        const Platform::ServiceTask init = services.Init(false, false);
        RunUntilDone(init);
        // The init task can finish before the remote configuration is there, so frames go on until
        // it is. The limit of 120 frames ends the wait in tests that provide no file.
        for (int i = 0; i < 120 && !services.RemoteConfig().IsRemoteAvailable(); ++i)
            RunFrames(1);
        return *component;
    }
    // The services root with the reminders on it, one frame in, not started.
    CvMain& Install(const char* texts = kThreeTexts) {
        loc.LoadLanguage("en", texts);
        loc.SetLanguage("en");
        CvMain& services = CreateRoot(false, true);
        LocalNotificationSettings settings;
        settings.localisation = &loc;
        // Reads the member on each call, so a test moves the component's time simply by changing
        // now.
        settings.now = [this] { return now; };
        // The component's service is handed over, but it writes into calls, which stays with the
        // fixture and can be read at any time.
        component = &InstallLocalNotifications(
            services, std::make_unique<FakeNotificationsService>(calls), std::move(settings));
        RunFrames(1);
        return services;
    }
    // Delays are rounded to whole hours, so small fractions from the conversion of days don't
    // break an exact comparison.
    std::vector<std::chrono::hours> SentDelaysInHours() const {
        std::vector<std::chrono::hours> hours;
        for (const auto& [cancels, n] : calls.sent)
            hours.push_back(std::chrono::round<std::chrono::hours>(n.delay));
        return hours;
    }

    engine::Localisation loc;
    FakeNotificationsService::Calls calls;
    // A fixed, arbitrary start, so results don't depend on when the test runs.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(100000h);
    // Not owned; set by Install and null before it.
    LocalNotificationComponent* component = nullptr;
};

TEST_F(Reminders, RemoteDaysScheduleAtThoseHoursAfterThePause) {
    LocalNotificationComponent& c = Start(R"({"LNDAYS": "array: 1, 3"})");
    c.AskPermission();
    // Delays count from the pause, not from the start of the session. Days 1 and 3 therefore give
    // 24 h and 72 h; counted from the start they would be 22 h and 70 h.
    now += 2h;  // the pause, two hours into the session
    c.OnApplicationPause(true);
    EXPECT_EQ(SentDelaysInHours(), (std::vector<std::chrono::hours>{24h, 72h}));
    EXPECT_EQ(calls.sent.front().second.customData, "Opened from Notification");
    EXPECT_EQ(calls.sent.front().second.smallIcon, "icon_0");
    EXPECT_EQ(calls.sent.front().second.largeIcon, "icon_1");
}

// A value that can't be read as a list of days is logged and replaced by the built-in days, so
// reminders still exist. The first, 0.916 days, is just under 22 hours.
TEST_F(Reminders, LettersLogTheErrorAndUseTheBuiltInDays) {
    LocalNotificationComponent& c = Start(R"({"LNDAYS": "soon"})");
    EXPECT_TRUE(
        capture.HasPart("Cannot convert local notification array soon using the 3rd fallback"));
    ASSERT_NE(c.Scheduler(), nullptr);
    EXPECT_EQ(c.Scheduler()->Days(), (std::vector<float>{0.916f, 2.916f, 3.916f, 6.916f}));
}

TEST_F(Reminders, WithoutRemoteDaysTheDesignerDaysHold) {
    LocalNotificationComponent& c = Start(nullptr);
    ASSERT_NE(c.Scheduler(), nullptr);
    EXPECT_EQ(c.Scheduler()->Days(), (std::vector<float>{0.916f, 2.916f, 3.916f, 6.916f}));
}

// Two days and two pauses give four sends. The number stored with each send tells how many cancels
// came before it, which proves the order of cancel and send and not just their totals.
TEST_F(Reminders, ASecondPauseCancelsTheFirstSeries) {
    LocalNotificationComponent& c = Start(R"({"LNDAYS": "[1, 3]"})");
    c.AskPermission();
    c.OnApplicationPause(true);
    now += 1h;
    c.OnApplicationPause(true);
    ASSERT_EQ(calls.sent.size(), 4u);
    // Each series follows a cancel of everything pending.
    EXPECT_EQ(calls.sent[0].first, 1);
    // Index 2 is the first reminder of the second series, so a second cancel must already have
    // happened.
    EXPECT_EQ(calls.sent[2].first, 2);
    // The scheduler's own list is replaced as well: its first entry counts from the later pause.
    EXPECT_EQ(c.Scheduler()->Scheduled().front().FireDate, now + 24h);
}

// Texts are taken by reminder index modulo the number of texts: indices 0, 1 and 2 use their own,
// and index 3 wraps to 3 % 3 = 0. Quitting schedules the series just as a pause does.
TEST_F(Reminders, TheFourthOfFourDaysUsesTheFirstOfThreeTexts) {
    LocalNotificationComponent& c = Start(nullptr);
    c.AskPermission();
    c.OnApplicationQuit();
    ASSERT_EQ(calls.sent.size(), 4u);
    EXPECT_EQ(calls.sent[0].second.title, "T0");
    EXPECT_EQ(calls.sent[1].second.title, "T1");
    EXPECT_EQ(calls.sent[2].second.text, "D2");
    EXPECT_EQ(calls.sent[3].second.title, "T0");
}

// The fake grants permission and holds opening data from the outset, yet the component must report
// neither until the question was asked. The same queries turn true right after it.
TEST_F(Reminders, NothingIsScheduledOrAnsweredBeforePermissionWasAsked) {
    LocalNotificationComponent& c = Start(nullptr);
    calls.openedWith = "Opened from Notification";
    c.OnApplicationPause(true);
    EXPECT_TRUE(calls.sent.empty());
    EXPECT_EQ(calls.initialized, 0);
    EXPECT_FALSE(c.HasPermission());
    EXPECT_FALSE(c.OpenedFromNotification());
    c.AskPermission();
    EXPECT_TRUE(c.HasPermission());
    EXPECT_TRUE(c.OpenedFromNotification());
}

TEST_F(Reminders, AskingRegistersOnceAndReportsTheQuestion) {
    LocalNotificationComponent& c = Start(nullptr);
    c.AskPermission();
    c.AskPermission();
    EXPECT_EQ(calls.initialized, 1);
    // Counts events by name and requires empty parameters, so a second question or an added
    // parameter would both change the result.
    const auto shown = std::count_if(events.begin(), events.end(), [](const auto& e) {
        return e.name == "notification_permission_show" && e.parameters.empty();
    });
    EXPECT_EQ(shown, 1);
}

// Asking before the configuration is there only remembers the request. Registration and the first
// series follow when it arrives, without a pause; four sends match the four built-in days.
TEST_F(Reminders, AskedBeforeTheRemoteConfigurationRegistersAndSchedulesOnArrival) {
    CvMain& services = Install();
    LocalNotificationComponent& c = *component;
    c.AskPermission();
    EXPECT_EQ(calls.initialized, 0);
    const Platform::ServiceTask init = services.Init(false, true);
    RunUntilDone(init);
    EXPECT_EQ(calls.initialized, 1);
    EXPECT_EQ(calls.sent.size(), 4u);
}

// One set of unusable texts, with the log message it must cause.
struct TextsCase {
    const char* name;
    const char* json;
    const char* error;
};

class ReminderTexts : public Reminders, public ::testing::WithParamInterface<TextsCase> {};

// The fourth title is checked because neither case supplies it, so it can only come from the
// designer texts.
TEST_P(ReminderTexts, MissingOrOddTermsKeepTheDesignerTexts) {
    LocalNotificationComponent& c = Start(nullptr, GetParam().json);
    EXPECT_TRUE(capture.HasPart(GetParam().error));
    ASSERT_EQ(c.Contents().size(), 4u);
    EXPECT_EQ(c.Contents()[3].Title, "Title 4");
}

// The first case has no term under the expected prefix. The second has a single title without its
// description, and one string can't form a pair. The lambda turns each case name into the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderTexts,
    ::testing::Values(TextsCase{"None", R"({"Other/x": "y"})",
                                "Could not find Local Notification localization strings"},
                      TextsCase{"Odd", R"({"LocalNotification/0_title": "T0"})",
                                "Local Notification localization strings has an odd number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvane::Runtime::LocalNotification
