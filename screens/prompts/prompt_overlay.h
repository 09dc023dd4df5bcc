// prompt_overlay.h -- shows the game's own questions over whatever screen is up: the reminder
// permission and the review dialog. One at a time; a second waits for the first to close. The
// services call it through the callbacks the composition root gives them.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "engine/core/subscription.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "screens/prompts/prompt_views.h"
#include "services/rating/rating_data.h"

namespace Ombrel::UI {

class PromptOverlay final : public engine::Component {
public:
    explicit PromptOverlay(engine::Handle<engine::Camera> uiCamera) : _camera(uiCamera) {}
    PromptOverlay(const PromptOverlay&) = delete;

    void AskReminderPermission(std::function<void(bool allowed)> answer);
    void AskForReview(std::function<void(const Corvane::Runtime::Rating::ReviewAnswer&)> answer);

    // The open prompts' views, null when that one is not showing.
    ReminderPermissionView* Permission() const { return _permission.Get(); }
    RatingDialogView* Rating() const { return _rating.Get(); }
    int SelectedStars() const { return _stars; }

    void OnDestroy() override;

private:
    void ShowNext();
    void Close();
    void SelectStars(int stars);
    void Place(View& view);

    engine::Handle<engine::Camera> _camera;
    std::deque<std::function<void()>> _waiting;
    bool _open = false;
    engine::Handle<ReminderPermissionView> _permission;
    engine::Handle<RatingDialogView> _rating;
    std::vector<engine::Subscription> _clicks;
    int _stars = 0;
};

}  // namespace Ombrel::UI
