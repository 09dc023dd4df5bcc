// local_notification_component.h -- the services root's reminders: when the game goes to the
// background or quits, a series of reminders is scheduled some days ahead ("LNDAYS"), with
// the localised texts in turn. Nothing is scheduled before the game asked the player's
// permission in this run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "services/notifications/notification_content.h"
#include "services/notifications/notifications_service.h"
#include "services/notifications/standard_notification.h"
#include "services/remote/remote_config_subscriber.h"
#include "services/remote/remote_config_subscription.h"

namespace engine {
class Localisation;
}

namespace Corvane::Runtime {
class CvMain;
}

namespace Corvane::Runtime::LocalNotification {

struct LocalNotificationSettings {
    // Register with the service when the remote configuration arrives after permission was
    // asked.
    bool RegisterForNotificationOnStart = true;
    // Schedule when the game goes to the background or quits.
    bool ScheduleNotificationsOnQuit = true;
    // The days when the remote configuration has no "LNDAYS".
    std::string DefaultDays = "[0.916, 2.916, 3.916, 6.916]";
    // Kept when the localisation has no usable texts.
    std::vector<NotificationContent> Contents = {{"Title 1", "Description 1"},
                                                 {"Title 2", "Description 2"},
                                                 {"Title 3", "Description 3"},
                                                 {"Title 4", "Description 4"}};
    // Null: the shared localisation.
    const engine::Localisation* localisation = nullptr;
    // Null: the system clock.
    Clock now;
};

class LocalNotificationComponent final : public engine::Component,
                                         public Remote::IRemoteConfigSubscriber {
public:
    static constexpr const char* LocCategory = "LocalNotification";

    // `root` owns this component's object and outlives it.
    LocalNotificationComponent(CvMain& root, std::unique_ptr<INotificationsService> service,
                               LocalNotificationSettings settings = {});

    // Start-up (the services root): waits for the remote configuration, reads the texts.
    void Init();
    // The game's moment to ask; only the first call of a run does anything.
    void AskPermission();
    void RemoteConfigDidLoad() override;
    void RegisterForNotifications();
    void ScheduleNotifications();
    bool HasPermission() const;
    bool OpenedFromNotification() const;

    // The application's pause (true: to the background) and quit.
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    bool AskedForPermission() const { return askedForPermission; }
    const std::vector<NotificationContent>& Contents() const { return _settings.Contents; }
    // Null before the remote configuration arrived.
    const StandardNotification* Scheduler() const { return _standard.get(); }
    INotificationsService& Service() { return *_service; }

private:
    void LoadLocalisedContents();
    void EndSessionAndSchedule();

    CvMain& _root;
    std::unique_ptr<INotificationsService> _service;
    LocalNotificationSettings _settings;
    bool askedForPermission = false;
    std::unique_ptr<StandardNotification> _standard;
    Remote::RemoteConfigSubscription _subscription;
};

// Adds the component to the services root, runs its Init at its place in the start-up and
// makes it the root's LocalNotification().
LocalNotificationComponent& InstallLocalNotifications(
    CvMain& root, std::unique_ptr<INotificationsService> service,
    LocalNotificationSettings settings = {});

}  // namespace Corvane::Runtime::LocalNotification
