// notification_content.h -- the texts of one reminder and a reminder with its fire date.
#pragma once

#include <chrono>
#include <string>

namespace Corvane::Runtime::LocalNotification {

struct NotificationContent {
    std::string Title;
    std::string Description;
    friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};

struct Notification {
    NotificationContent Content;
    std::chrono::system_clock::time_point FireDate;
};

}  // namespace Corvane::Runtime::LocalNotification
