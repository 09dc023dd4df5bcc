// reminder_delivery.cpp -- due reminders through the display, then the schedule saved.
#include "services/notifications/desktop/reminder_delivery.h"

#include "services/notifications/desktop/reminder_schedule.h"

namespace Corvane::Runtime::LocalNotification::Desktop {

// Loads the schedule, passes each undelivered reminder whose time has come to the display, and
// saves the file once at the end if at least one was shown. A reminder that fails to show keeps
// its undelivered flag, so a later call tries it again.
DeliveryReport DeliverDueReminders(const std::filesystem::path& dataFolder,
                                   std::chrono::system_clock::time_point now,
                                   INotificationDisplay& display) {
    DeliveryReport report;
    const std::filesystem::path file = dataFolder / ReminderSchedule::kFileName;
    std::optional<ReminderSchedule> schedule = ReminderSchedule::Load(file, report.error);
    if (!schedule)
        return report;
    // A player who said no (or was never asked) gets nothing, whatever the file holds.
    if (schedule->permission != Permission::Granted)
        return report;
    const std::int64_t nowSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    bool changed = false;
    for (ScheduledReminder& r : schedule->reminders) {
        // The fire second itself counts as due: at nowSeconds 1000 a reminder for 1000 is shown
        // and one for 1001 waits.
        if (r.delivered || r.fireAt > nowSeconds)
            continue;
        std::string error;
        if (std::optional<std::uint32_t> id = display.Show(r.title, r.body, error)) {
            r.delivered = true;
            changed = true;
            report.shown.emplace_back(*id, r.customData);
        } else {
            ++report.failed;
            // Holds the last failure's text, which a save error below replaces; `failed` keeps the
            // count.
            report.error = error;
        }
    }
    if (changed) {
        if (auto error = schedule->Save(file))
            report.error = *error;
    }
    return report;
}

}  // namespace Corvane::Runtime::LocalNotification::Desktop
