// desktop_notifications_service.cpp -- the permission answer, the timer and the kept series.
#include "services/notifications/desktop/desktop_notifications_service.h"

#include <algorithm>

namespace Corvane::Runtime::LocalNotification::Desktop {

// Keeps one schedule in memory, loaded here and saved again when an answer, a cancel or a new
// reminder changes it, unless the load failed. The permission stored in the schedule steers the
// rest: Initialize asks only while it is NotAsked, Answer records the choice and installs or
// removes the timer, and Send drops everything until it is Granted. The question may be answered
// long after Initialize returns, so the callback reaches the service through _self.
DesktopNotificationsService::DesktopNotificationsService(DesktopNotificationsSettings settings,
                                                         const Log& log)
    : _settings(std::move(settings)),
      _log(log),
      _timer(_settings.timer),
      _self(std::make_shared<DesktopNotificationsService*>(this)) {
    // Filled in once so that Send can call the clock without a null check.
    if (!_settings.now)
        _settings.now = [] { return std::chrono::system_clock::now(); };
    std::string error;
    if (auto loaded = ReminderSchedule::Load(ScheduleFile(), error)) {
        _schedule = std::move(*loaded);
    } else {
        _writable = false;
        _log.Error("Reminders: {0} is kept as it is and no reminder is scheduled: {1}",
                   ScheduleFile().string(), error);
    }
}

DesktopNotificationsService::~DesktopNotificationsService() {
    *_self = nullptr;
}

std::filesystem::path DesktopNotificationsService::ScheduleFile() const {
    return _settings.dataFolder / ReminderSchedule::kFileName;
}

void DesktopNotificationsService::Initialize() {
    // An answer already in the schedule is final here, and _asking keeps a second call from
    // opening another question.
    if (_schedule.permission != Permission::NotAsked || _asking)
        return;
    if (!_settings.askPlayer)
        return;
    // Set before the asker runs, because it may answer inside the call and Answer ignores anything
    // that comes while _asking is false.
    _asking = true;
    // The callback holds only a weak pointer, so a dialog that outlives the service does not keep
    // the shared cell alive, and the answer then does nothing.
    std::weak_ptr<DesktopNotificationsService*> self = _self;
    _settings.askPlayer([self](bool allowed) {
        if (auto alive = self.lock(); alive && *alive)
            (*alive)->Answer(allowed);
    });
}

void DesktopNotificationsService::Answer(bool allowed) {
    // A second answer to the same question is dropped.
    if (!_asking)
        return;
    _asking = false;
    _schedule.permission = allowed ? Permission::Granted : Permission::Refused;
    if (!allowed)
        _schedule.reminders.clear();
    // The choice is saved before the timer is touched, so a timer failure is logged but does not
    // undo it.
    Write();
    const std::optional<std::string> error = allowed ? _timer.Install() : _timer.Remove();
    if (error)
        _log.Error("Reminders: the reminder timer: {0}", *error);
}

void DesktopNotificationsService::CancelAll() {
    const auto before = _schedule.reminders.size();
    // Reminders still waiting go first. Send sorts the list by fireAt, so the trimming below takes
    // the earliest delivered ones from the front.
    std::erase_if(_schedule.reminders, [](const ScheduledReminder& r) { return !r.delivered; });
    // Delivered ones are history; the newest few are enough.
    while (_schedule.reminders.size() > ReminderSchedule::kMaxReminders / 2)
        _schedule.reminders.erase(_schedule.reminders.begin());
    // This method only removes, so an equal size means nothing changed and the file need not be
    // written.
    if (_schedule.reminders.size() != before)
        Write();
}

void DesktopNotificationsService::Send(const OutgoingNotification& notification) {
    if (_schedule.permission != Permission::Granted)
        return;
    // Delivered reminders still kept count towards the limit too; CancelAll makes room by cutting
    // the list to at most half of it.
    if (_schedule.reminders.size() >= ReminderSchedule::kMaxReminders) {
        _log.Error("Reminders: {0} reminders are pending already; this one is dropped",
                   _schedule.reminders.size());
        return;
    }
    ScheduledReminder r;
    r.id = _schedule.nextId++;
    r.title = notification.title;
    r.body = notification.text;
    r.customData = notification.customData;
    // The due time is stored as whole seconds since the epoch with the fraction cut off: 1000.7 s
    // plus a delay of 60 s gives 1060.
    r.fireAt = std::chrono::duration_cast<std::chrono::seconds>(
                   (_settings.now() + notification.delay).time_since_epoch())
                   .count();
    _schedule.reminders.push_back(std::move(r));
    // The stable sort keeps reminders due in the same second in the order they were sent.
    std::stable_sort(_schedule.reminders.begin(), _schedule.reminders.end(),
                     [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
    Write();
}

bool DesktopNotificationsService::IsPermissionGranted() const {
    return _schedule.permission == Permission::Granted;
}

void DesktopNotificationsService::Write() {
    if (!_writable)
        return;
    if (auto error = _schedule.Save(ScheduleFile()))
        _log.Error("Reminders: {0}", *error);
}

}  // namespace Corvane::Runtime::LocalNotification::Desktop
