// reminder_schedule.h -- the desktop's reminders kept in the data folder (reminders.json):
// the player's answer to the permission question and the pending and delivered reminders.
// Written atomically; a file that cannot be read is reported and left for the player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Runtime::LocalNotification::Desktop {

enum class Permission { NotAsked, Granted, Refused };

struct ScheduledReminder {
    std::int64_t id = 0;
    std::string title;
    std::string body;
    std::string customData;
    // Seconds since the Unix epoch.
    std::int64_t fireAt = 0;
    bool delivered = false;
};

struct ReminderSchedule {
    static constexpr const char* kFileName = "reminders.json";
    // Reminders kept at most; more are refused so a broken caller cannot grow the file.
    static constexpr std::size_t kMaxReminders = 64;

    Permission permission = Permission::NotAsked;
    std::int64_t nextId = 1;
    // In fire order.
    std::vector<ScheduledReminder> reminders;

    // A missing file is an empty schedule; a bad one gives nothing and `error`.
    static std::optional<ReminderSchedule> Load(const std::filesystem::path& file,
                                                std::string& error);
    // The error, or nothing.
    std::optional<std::string> Save(const std::filesystem::path& file) const;
};

}  // namespace Corvane::Runtime::LocalNotification::Desktop
