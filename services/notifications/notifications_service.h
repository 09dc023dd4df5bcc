// notifications_service.h -- what the reminders need of the device's notification service:
// set up and ask the player's permission, cancel the series, send one, and the two queries.
#pragma once

#include <chrono>
#include <string>

namespace Corvane::Runtime::LocalNotification {

// The custom data every reminder carries; a start from a reminder reports it back.
inline constexpr const char* kOpenedFromNotificationData = "Opened from Notification";

struct OutgoingNotification {
    std::string title;
    std::string text;
    // From now; never negative.
    std::chrono::seconds delay{0};
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;
};

class INotificationsService {
public:
    virtual ~INotificationsService() = default;
    // Sets the game's reminders up and asks the player for the permission to notify (the
    // answer may come frames later).
    virtual void Initialize() = 0;
    // Cancels every reminder this game has scheduled and not yet shown.
    virtual void CancelAll() = 0;
    virtual void Send(const OutgoingNotification& notification) = 0;
    virtual bool IsPermissionGranted() const = 0;
    // The custom data of the reminder this run was started from; empty when none.
    virtual std::string OpenedFromNotificationData() const = 0;
};

}  // namespace Corvane::Runtime::LocalNotification
