// reminder_delivery.h -- what `bounce-bastion --deliver-reminders` does: shows every due
// reminder the player allowed and marks it delivered, so none is shown twice.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "services/notifications/desktop/freedesktop_notifier.h"

namespace Corvane::Runtime::LocalNotification::Desktop {

struct DeliveryReport {
    // The daemon's ids and the custom data of each shown reminder.
    std::vector<std::pair<std::uint32_t, std::string>> shown;
    int failed = 0;
    // Set when the schedule could not be read or written.
    std::string error;
};

DeliveryReport DeliverDueReminders(const std::filesystem::path& dataFolder,
                                   std::chrono::system_clock::time_point now,
                                   INotificationDisplay& display);

}  // namespace Corvane::Runtime::LocalNotification::Desktop
