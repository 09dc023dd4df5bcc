// local_notification_component.cpp -- permission, texts, remote days and the pause hook.
#include "services/notifications/local_notification_component.h"

#include <exception>

#include "engine/core/format.h"
#include "engine/localisation/localisation.h"
#include "engine/scene/scene_object.h"
#include "services/core/cv_main.h"
#include "services/remote/default_properties.h"

namespace Corvane::Runtime::LocalNotification {

// Ties the reminder scheduler to start-up, the remote configuration, the permission question and
// the pause or quit of the game. Init subscribes to the configuration and loads the texts; the
// scheduler is created when the configuration arrives, and until then requests to register or
// schedule have no effect. Scheduling also needs AskPermission, which may come before or after the
// configuration. A pause or quit ends the session and, if the settings say so, schedules the
// series from that moment.
LocalNotificationComponent::LocalNotificationComponent(
    CvMain& root, std::unique_ptr<INotificationsService> service,
    LocalNotificationSettings settings)
    : _root(root), _service(std::move(service)), _settings(std::move(settings)) {}

void LocalNotificationComponent::Init() {
    _subscription = _root.RemoteConfig().AddRecipient(*this);
    LoadLocalisedContents();
}

void LocalNotificationComponent::LoadLocalisedContents() {
    const engine::Localisation& loc =
        _settings.localisation ? *_settings.localisation : engine::Localisation::Shared();
    const std::vector<std::string> terms = loc.TermsInCategory(LocCategory);
    if (terms.empty()) {
        _root.Log().Error("Could not find Local Notification localization strings");
        return;
    }
    // Each reminder needs a title and a description. On this return and the one above, the
    // contents from the settings stay in place.
    if (terms.size() % 2 != 0) {
        _root.Log().Error("Local Notification localization strings has an odd number of terms");
        return;
    }
    std::vector<NotificationContent> contents;
    // Terms are numbered from 0 without gaps: four terms mean 0_title, 0_description, 1_title and
    // 1_description under the category.
    for (std::size_t i = 0; i < terms.size() / 2; ++i) {
        NotificationContent content;
        content.Title = loc.Translate(engine::Format("{0}/{1}_title", LocCategory, i));
        content.Description = loc.Translate(engine::Format("{0}/{1}_description", LocCategory, i));
        contents.push_back(std::move(content));
    }
    _settings.Contents = std::move(contents);
}

void LocalNotificationComponent::AskPermission() {
    if (askedForPermission)
        return;
    // Set even when there is no scheduler yet; RemoteConfigDidLoad sees the flag later and catches
    // up on registering and scheduling.
    askedForPermission = true;
    if (_standard)
        RegisterForNotifications();
}

void LocalNotificationComponent::RemoteConfigDidLoad() {
    std::optional<std::string> days =
        _root.RemoteConfig().GetString(Remote::DefaultProperties::Keys::LocalNotification);
    // Covers a missing or empty value only. Text that does not parse is handled by
    // StandardNotification with its own list.
    if (!days || days->empty())
        days = _settings.DefaultDays;
    CvMain* root = &_root;
    // A repeated load replaces the scheduler and starts a new session. The event callback holds
    // the root, which outlives this component, and not `this`.
    _standard = std::make_unique<StandardNotification>(
        *days, _settings.Contents, *_service, _root.Log(),
        [root](std::string_view name) { root->Analytics().TrackEvent(name); }, _settings.now);
    _standard->StartSession();
    if (askedForPermission) {
        if (_settings.RegisterForNotificationOnStart)
            RegisterForNotifications();
        ScheduleNotifications();
    }
}

void LocalNotificationComponent::RegisterForNotifications() {
    if (_standard)
        _standard->Register();
}

void LocalNotificationComponent::ScheduleNotifications() {
    if (!askedForPermission || !_standard)
        return;
    // The scheduler throws when it has no contents. The error is logged here so that it does not
    // escape into the pause, quit or configuration callbacks.
    try {
        _standard->ScheduleNotifications();
    } catch (const std::exception& e) {
        _root.Log().Error(e, "LocalNotificationComponent: nothing scheduled");
    }
}

bool LocalNotificationComponent::HasPermission() const {
    return askedForPermission && _standard && _standard->HasPermission();
}

bool LocalNotificationComponent::OpenedFromNotification() const {
    return askedForPermission && _standard && !_standard->OpenedFromNotification().empty();
}

void LocalNotificationComponent::EndSessionAndSchedule() {
    if (!_standard)
        return;
    // Must come before scheduling, because the fire dates are counted from the session's end.
    _standard->EndSession();
    if (_settings.ScheduleNotificationsOnQuit)
        ScheduleNotifications();
}

void LocalNotificationComponent::OnApplicationPause(bool paused) {
    if (paused)
        EndSessionAndSchedule();
}

// A quit after a pause schedules again; the scheduler cancels the earlier series first, so the
// reminders are not doubled.
void LocalNotificationComponent::OnApplicationQuit() {
    EndSessionAndSchedule();
}

LocalNotificationComponent& InstallLocalNotifications(
    CvMain& root, std::unique_ptr<INotificationsService> service,
    LocalNotificationSettings settings) {
    auto& component = root.GetObject().AddComponent<LocalNotificationComponent>(
        root, std::move(service), std::move(settings));
    root.SetLocalNotification(engine::Handle<engine::Component>(&component));
    engine::Handle<LocalNotificationComponent> handle(&component);
    // The step runs later in the start-up, so it holds a handle and skips Init if the component
    // can no longer be reached.
    root.Startup().localNotification = [handle] {
        if (LocalNotificationComponent* c = handle.Get())
            c->Init();
    };
    return component;
}

}  // namespace Corvane::Runtime::LocalNotification
