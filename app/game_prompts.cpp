// game_prompts.cpp -- the services' questions answered through the prompt overlay.
#include "app/game_prompts.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "screens/prompts/prompt_overlay.h"
#include "services/core/cv_main.h"
#include "services/notifications/desktop/desktop_notifications_service.h"
#include "services/notifications/local_notification_component.h"
#include "services/rating/rating_popup.h"

namespace Ombrel::App {

namespace LocalNotification = Corvane::Runtime::LocalNotification;
namespace Rating = Corvane::Runtime::Rating;

namespace {

// Passes the services' review request on to the prompt overlay. It holds a handle and looks the
// overlay up at each request; when the overlay is gone the request ends here and done is not
// called.
class DialogReview final : public Rating::IReviewService {
public:
    explicit DialogReview(engine::Handle<UI::PromptOverlay> overlay) : _overlay(overlay) {}
    void LaunchReviewFlow(std::function<void(const Rating::ReviewAnswer&)> done) override {
        if (UI::PromptOverlay* overlay = _overlay.Get())
            overlay->AskForReview(std::move(done));
    }

private:
    engine::Handle<UI::PromptOverlay> _overlay;
};

// Resolves the running program through Linux's /proc link. The error_code overload does not throw:
// on failure the result is an empty path.
std::filesystem::path GameExecutable() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace

// The overlay is created first because both the reminder question and the review dialog keep a
// handle to it.
void InstallGamePrompts(Corvane::Runtime::CvMain& root, const GamePromptsSetup& setup) {
    engine::Handle<UI::PromptOverlay> overlay(
        &root.GetScene().CreateObject("Prompts").AddComponent<UI::PromptOverlay>(setup.uiCamera));

    LocalNotification::Desktop::DesktopNotificationsSettings desktop;
    desktop.dataFolder = setup.dataFolder;
    desktop.openedFromNotification = setup.openedFromNotification;
    // The handle is copied into the callback, which may run long after this function has returned,
    // so the overlay is looked up again before it is asked.
    desktop.askPlayer = [overlay](std::function<void(bool)> answer) {
        if (UI::PromptOverlay* o = overlay.Get())
            o->AskReminderPermission(std::move(answer));
    };
    desktop.timer.unitFolder = setup.reminderUnitFolder;
    desktop.timer.executable = GameExecutable();
    desktop.timer.dataFolder = setup.dataFolder;
    desktop.timer.run = setup.reminderCommands;
    LocalNotification::InstallLocalNotifications(
        root, std::make_unique<LocalNotification::Desktop::DesktopNotificationsService>(
                  std::move(desktop), root.Log()));
    Rating::InstallRating(root, std::make_unique<DialogReview>(overlay));
}

}  // namespace Ombrel::App
