// standard_notification.cpp -- days parsing, the session and one series of reminders.
#include "services/notifications/standard_notification.h"

#include <cmath>
#include <stdexcept>

#include "services/helper/utils.h"

namespace Corvane::Runtime::LocalNotification {

// Parses a list of days and turns it into one series of reminders sent to the notification
// service. The days are read once, in the constructor, and this list stands in when the text
// cannot be converted. Each fire date is the session's end plus one of the days, so EndSession has
// to run before scheduling for the dates to count from the moment the player leaves.
const std::vector<float> StandardNotification::DefaultDays = {0.916f, 2.916f, 3.916f, 6.916f};

// A null clock is replaced by the system clock, so the other methods call `_now` without a check.
StandardNotification::StandardNotification(std::string_view daysText,
                                           std::vector<NotificationContent> contents,
                                           INotificationsService& service, const Log& log,
                                           EventSender sendEvent, Clock now)
    : _contents(std::move(contents)),
      _service(service),
      _log(log),
      _sendEvent(std::move(sendEvent)),
      _now(now ? std::move(now) : Clock([] { return std::chrono::system_clock::now(); })) {
    SetDefaultDays(daysText);
}

void StandardNotification::SetDefaultDays(std::string_view daysText) {
    std::optional<std::vector<float>> days = Helper::Utils::ConvertStringToFloatList(daysText);
    if (!days) {
        _log.Error("Cannot convert local notification array {0} using the 3rd fallback",
                   std::string(daysText));
        _days = DefaultDays;
        return;
    }
    _days = std::move(*days);
}

void StandardNotification::StartSession() {
    // Setting both times gives scheduling a valid base before the first EndSession: the session's
    // start.
    _beginTime = _endTime = _now();
}

void StandardNotification::EndSession() {
    _endTime = _now();
}

void StandardNotification::ScheduleNotifications() {
    // Thrown before the cancel, so the earlier series stays; it also keeps the modulo below from
    // dividing by zero.
    if (_contents.empty())
        throw std::logic_error("LocalNotification must have at least one content");
    _service.CancelAll();
    _scheduled.clear();
    contentIndex = 0;
    const auto now = _now();
    for (const float day : _days) {
        // Fractions of a day survive: 0.916 days is about 79142 seconds, just under 22 hours.
        const auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::ratio<86400>>(static_cast<double>(day)));
        Notification notification{_contents[contentIndex], _endTime + offset};
        // The texts take turns: four days with three texts use 0, 1, 2 and 0.
        contentIndex = (contentIndex + 1) % _contents.size();

        OutgoingNotification outgoing;
        outgoing.title = notification.Content.Title;
        outgoing.text = notification.Content.Description;
        // The service wants a delay from now, not from the session's end: 79142 seconds after an
        // end 10 seconds ago leaves 79132. A date already past gives 0.
        outgoing.delay =
            std::max(std::chrono::seconds(0),
                     std::chrono::duration_cast<std::chrono::seconds>(notification.FireDate - now));
        outgoing.smallIcon = kSmallIcon;
        outgoing.largeIcon = kLargeIcon;
        outgoing.customData = kOpenedFromNotificationData;
        _service.Send(outgoing);
        _scheduled.push_back(std::move(notification));
    }
}

void StandardNotification::Register() {
    if (_sendEvent)
        _sendEvent("notification_permission_show");
    _service.Initialize();
}

bool StandardNotification::HasPermission() const {
    return _service.IsPermissionGranted();
}

std::string StandardNotification::OpenedFromNotification() const {
    return _service.OpenedFromNotificationData();
}

}  // namespace Corvane::Runtime::LocalNotification
