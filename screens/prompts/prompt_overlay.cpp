// prompt_overlay.cpp -- building, answering and closing the prompts.
#include "screens/prompts/prompt_overlay.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "framework/app/view_creation_data.h"
#include "framework/app/view_motion.h"

namespace Ombrel::UI {

using Corvane::Runtime::Rating::ReviewAnswer;

namespace {

const engine::Color kStarOn = engine::Color::FromBytes(0xff, 0xc8, 0x2e);
const engine::Color kStarOff = engine::Color::FromBytes(0xff, 0xff, 0xff);

}  // namespace

// Runs after the builder, because it needs the Canvas handle the builder stores. Without a canvas
// only the intro plays.
void PromptOverlay::Place(View& view) {
    // It comes in as the designer has it; an answer takes it away at once.
    ViewMotion::Of(view.GetScene()).PlayIntro(view.GetObject());
    if (auto* canvas = view.Canvas.Get()) {
        canvas->worldCamera = _camera;
        canvas->planeDistance = 1.0f;
        if (auto* scaler = canvas->GetObject().GetComponent<engine::ui::CanvasScaler>())
            scaler->referenceResolution =
                Controllers::ViewCreationData::DEFAULT_REFERENCE_RESOLUTION;
    }
}

void PromptOverlay::AskReminderPermission(std::function<void(bool allowed)> answer) {
    // The prompt is queued as a closure, so no view exists until its turn comes. If the overlay is
    // destroyed first, the answer is not called.
    _waiting.push_back([this, answer = std::move(answer)] {
        engine::SceneObject& root = GetScene().CreateObject("ReminderPermissionView");
        auto& view = root.AddComponent<ReminderPermissionView>();
        BuildReminderPermissionView(root);
        Place(view);
        _permission = view;
        auto reply = [this, answer](bool allowed) {
            if (!_permission.Get())
                return;  // already answered this frame
            Close();
            answer(allowed);
        };
        if (auto* yes = view.YesButton.Get())
            _clicks.push_back(yes->onClick.Connect([reply] { reply(true); }));
        if (auto* no = view.NoButton.Get())
            _clicks.push_back(no->onClick.Connect([reply] { reply(false); }));
    });
    ShowNext();
}

void PromptOverlay::AskForReview(std::function<void(const ReviewAnswer&)> answer) {
    _waiting.push_back([this, answer = std::move(answer)] {
        engine::SceneObject& root = GetScene().CreateObject("RatingDialogView");
        auto& view = root.AddComponent<RatingDialogView>();
        BuildRatingDialogView(root);
        Place(view);
        _rating = view;
        // Clears the count left by an earlier dialog and disables Send. It must follow the _rating
        // assignment, because SelectStars finds the view through that handle.
        SelectStars(0);
        // The index is captured by value, so the third star, with i at 2, selects 3 stars.
        for (int i = 0; i < 5; ++i)
            if (auto* star = view.Stars[i].Get())
                _clicks.push_back(star->onClick.Connect([this, i] { SelectStars(i + 1); }));
        auto reply = [this, answer](bool send) {
            RatingDialogView* v = _rating.Get();
            if (!v)
                return;
            ReviewAnswer result;
            // Not now leaves the result as constructed, even if stars were picked or text was
            // typed. The comment is read here because Close destroys the view holding it.
            if (send && _stars > 0) {
                result.stars = _stars;
                if (auto* comment = v->Comment.Get())
                    result.text = comment->GetText();
            }
            Close();
            answer(result);
        };
        if (auto* send = view.SendButton.Get())
            _clicks.push_back(send->onClick.Connect([reply] { reply(true); }));
        if (auto* later = view.NotNowButton.Get())
            _clicks.push_back(later->onClick.Connect([reply] { reply(false); }));
    });
    ShowNext();
}

void PromptOverlay::SelectStars(int stars) {
    _stars = stars;
    if (RatingDialogView* v = _rating.Get()) {
        // Lights the stars up to the chosen one: with 3, indexes 0 to 2 turn on and 3 and 4 turn
        // off. Send works only from one star up.
        for (int i = 0; i < 5; ++i)
            if (auto* glyph = v->StarGlyphs[i].Get())
                glyph->color = i < stars ? kStarOn : kStarOff;
        if (auto* send = v->SendButton.Get())
            send->SetInteractable(stars > 0);
    }
}

void PromptOverlay::ShowNext() {
    // Both Ask methods and Close end here, so a question asked while another is open simply stays
    // in the queue, first come first served.
    if (_open || _waiting.empty())
        return;
    // The flag is set and the entry removed before the closure runs, so a question asked during
    // the build waits its turn and this one is not shown twice.
    _open = true;
    std::function<void()> show = std::move(_waiting.front());
    _waiting.pop_front();
    show();
}

void PromptOverlay::Close() {
    // Dropping the click connections first keeps the old buttons from answering once the next
    // prompt is up.
    _clicks.clear();
    if (auto* v = _permission.Get())
        engine::Destroy(&v->GetObject());
    if (auto* v = _rating.Get())
        engine::Destroy(&v->GetObject());
    // The handles are reset at once, so Permission() and Rating() return null before the next
    // prompt is built.
    _permission.Reset();
    _rating.Reset();
    // Must be cleared before ShowNext, which otherwise returns without showing the next prompt.
    _open = false;
    ShowNext();
}

void PromptOverlay::OnDestroy() {
    // The stored closures capture this, so both lists are emptied with the component. Questions
    // still waiting are dropped unanswered.
    _clicks.clear();
    _waiting.clear();
}

}  // namespace Ombrel::UI
