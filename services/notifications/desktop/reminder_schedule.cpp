// reminder_schedule.cpp -- the reminders file, read through the engine's JSON reader.
#include "services/notifications/desktop/reminder_schedule.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/atomic_file.h"
#include "engine/json/json_reader.h"
#include "engine/json/json_writer.h"

namespace Corvane::Runtime::LocalNotification::Desktop {

namespace {

// Turns the reminders file into a schedule and back. Loading starts from a default schedule, fills
// in the keys it finds and sorts the reminders by fire time; saving writes the same keys again.
// The permission is stored as a word from this table, whose order must match the Permission enum
// because Save uses the enum's number as the index: Granted is 1 and gives "granted".
constexpr const char* kPermissionNames[] = {"not_asked", "granted", "refused"};

Permission ReadPermission(const std::string& text) {
    if (text == kPermissionNames[1])
        return Permission::Granted;
    if (text == kPermissionNames[2])
        return Permission::Refused;
    // Unknown answers (a newer writer's) count as not asked: the game asks again.
    return Permission::NotAsked;
}

}  // namespace

std::optional<ReminderSchedule> ReminderSchedule::Load(const std::filesystem::path& file,
                                                       std::string& error) {
    ReminderSchedule schedule;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return schedule;
    std::stringstream text;
    text << in.rdbuf();
    try {
        const engine::json::JsonDocument doc =
            engine::json::JsonDocument::Parse(text.str(), file.string());
        const engine::json::JsonNode root = doc.Root();
        if (!root.IsObject())
            throw engine::json::JsonError(file.string(), "(top level)", "not an object");
        if (auto p = root.Find("permission"))
            schedule.permission = ReadPermission(p->String());
        // Ids start at 1, so a stored 0 or -5 is raised to 1.
        if (auto n = root.Find("nextId"))
            schedule.nextId = std::max<std::int64_t>(1, n->AsInt64());
        if (auto list = root.Find("reminders")) {
            // Checked before the loop: 64 entries pass, while 65 reject the whole file instead of
            // dropping the surplus.
            if (list->Size() > kMaxReminders)
                throw engine::json::JsonError(file.string(), list->Path(), "too many reminders");
            for (const auto& [key, node] : list->Members()) {
                ScheduledReminder r;
                // A missing field is no error. The reminder then gets id 0, empty texts or fire
                // time 0, which delivery treats as long due.
                r.id = node.Find("id") ? node.Find("id")->AsInt64() : 0;
                r.title = node.Find("title") ? node.Find("title")->String() : "";
                r.body = node.Find("body") ? node.Find("body")->String() : "";
                r.customData = node.Find("customData") ? node.Find("customData")->String() : "";
                r.fireAt = node.Find("fireAt") ? node.Find("fireAt")->AsInt64() : 0;
                r.delivered = node.Find("delivered") && node.Find("delivered")->Bool();
                // Keeps nextId above every loaded id even when the stored counter lags behind: a
                // counter of 3 with ids 2 and 7 ends at 8.
                schedule.nextId = std::max(schedule.nextId, r.id + 1);
                schedule.reminders.push_back(std::move(r));
            }
        }
    } catch (const engine::json::JsonError& e) {
        // Reminders read before the error are dropped with the local schedule, so the caller never
        // gets half a file.
        error = e.what();
        return std::nullopt;
    }
    // The stable sort leaves reminders with the same fire time in the order they were read.
    std::stable_sort(schedule.reminders.begin(), schedule.reminders.end(),
                     [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
    return schedule;
}

std::optional<std::string> ReminderSchedule::Save(const std::filesystem::path& file) const {
    engine::json::JsonWriter list;
    for (const ScheduledReminder& r : reminders) {
        engine::json::JsonWriter entry;
        entry.SetInt("id", r.id);
        entry.SetString("title", r.title);
        entry.SetString("body", r.body);
        entry.SetString("customData", r.customData);
        entry.SetInt("fireAt", r.fireAt);
        entry.SetBool("delivered", r.delivered);
        // The id serves as the entry's key too, but Load takes it from the "id" field and ignores
        // the key.
        list.SetObject(std::to_string(r.id), entry);
    }
    engine::json::JsonWriter doc;
    doc.SetString("permission", kPermissionNames[static_cast<int>(permission)]);
    doc.SetInt("nextId", nextId);
    doc.SetObject("reminders", list);
    std::string text;
    try {
        // The whole text is built before the disk is touched, so a failure here leaves the
        // existing file as it was.
        text = doc.Dump(2, true) + "\n";
    } catch (const std::exception& e) {
        return std::string("cannot write the reminders: ") + e.what();
    }
    std::error_code ec;
    // Passing `ec` keeps a failure to create the folder from throwing; the result of Save comes
    // from the write below.
    std::filesystem::create_directories(file.parent_path(), ec);
    return engine::WriteFileAtomically(file, text);
}

}  // namespace Corvane::Runtime::LocalNotification::Desktop
