// desktop_notifications_service.h -- reminders on a desktop: the schedule goes to the data
// folder, the permission question is the game's own dialog, and the player's yes installs the
// timer that delivers due reminders (a no removes it). Without a way to ask, nothing is ever
// installed.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "services/log/log.h"
#include "services/notifications/desktop/reminder_schedule.h"
#include "services/notifications/desktop/reminder_timer.h"
#include "services/notifications/notifications_service.h"
#include "services/notifications/standard_notification.h"

namespace Corvane::Runtime::LocalNotification::Desktop {

// Shows the game's question and calls `answer` once with the player's choice.
using PermissionAsker = std::function<void(std::function<void(bool allowed)> answer)>;

struct DesktopNotificationsSettings {
    std::filesystem::path dataFolder;
    // What the game was started with from a clicked reminder (the launch option); empty when
    // it was not.
    std::string openedFromNotification;
    // Null: the permission is never asked (and so never granted).
    PermissionAsker askPlayer;
    ReminderTimerSettings timer;
    // Null: the system clock.
    Clock now;
};

class DesktopNotificationsService final : public INotificationsService {
public:
    // `log` must outlive the service.
    DesktopNotificationsService(DesktopNotificationsSettings settings, const Log& log);
    ~DesktopNotificationsService() override;

    void Initialize() override;
    void CancelAll() override;
    void Send(const OutgoingNotification& notification) override;
    bool IsPermissionGranted() const override;
    std::string OpenedFromNotificationData() const override {
        return _settings.openedFromNotification;
    }

    std::filesystem::path ScheduleFile() const;
    const ReminderSchedule& Schedule() const { return _schedule; }
    ReminderTimer& Timer() { return _timer; }

private:
    void Answer(bool allowed);
    void Write();

    DesktopNotificationsSettings _settings;
    const Log& _log;
    ReminderTimer _timer;
    ReminderSchedule _schedule;
    // False when the file could not be read: it is left alone rather than overwritten.
    bool _writable = true;
    bool _asking = false;
    // Lets a late answer find out that the service is gone.
    std::shared_ptr<DesktopNotificationsService*> _self;
};

}  // namespace Corvane::Runtime::LocalNotification::Desktop
