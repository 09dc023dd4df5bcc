// standard_notification.h -- the reminder scheduler: one session's end time, the days after
// it at which reminders fire, and the texts used in turn.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/log/log.h"
#include "services/notifications/notification_content.h"
#include "services/notifications/notifications_service.h"

namespace Corvane::Runtime::LocalNotification {

using Clock = std::function<std::chrono::system_clock::time_point()>;
using EventSender = std::function<void(std::string_view eventName)>;

class StandardNotification {
public:
    // The built-in days, used when the configured text does not read as numbers.
    static const std::vector<float> DefaultDays;
    static constexpr const char* kSmallIcon = "icon_0";
    static constexpr const char* kLargeIcon = "icon_1";

    // `service` and `log` must outlive the scheduler (both belong to the services root).
    StandardNotification(std::string_view daysText, std::vector<NotificationContent> contents,
                         INotificationsService& service, const Log& log, EventSender sendEvent,
                         Clock now);

    // Reads a days text ("[0.916, 2.916]", "array: 1, 3"); an unreadable one logs an error and
    // keeps the built-in days.
    void SetDefaultDays(std::string_view daysText);
    void StartSession();
    void EndSession();
    // Cancels the pending series and schedules a new one from the session's end. Throws
    // std::logic_error without contents.
    void ScheduleNotifications();
    // Reports the permission question to analytics and asks the service.
    void Register();
    bool HasPermission() const;
    std::string OpenedFromNotification() const;

    const std::vector<float>& Days() const { return _days; }
    // The series the last ScheduleNotifications sent, in order.
    const std::vector<Notification>& Scheduled() const { return _scheduled; }

private:
    std::vector<float> _days;
    std::vector<NotificationContent> _contents;
    INotificationsService& _service;
    const Log& _log;
    EventSender _sendEvent;
    Clock _now;
    std::chrono::system_clock::time_point _beginTime;
    std::chrono::system_clock::time_point _endTime;
    std::size_t contentIndex = 0;
    std::vector<Notification> _scheduled;
};

}  // namespace Corvane::Runtime::LocalNotification
