// prompt_views.h -- the game's own questions on a desktop: may the game send reminders, and the
// review dialog (five stars, an optional line of text, Send and Not now).
#pragma once

#include <array>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"

namespace Ombrel::UI {

// Above the screens and their popups; adverts keep their own order above.
inline constexpr int kPromptSortingOrder = 70;

class ReminderPermissionView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.ReminderPermissionView";
    engine::Handle<engine::ui::Button> YesButton, NoButton;
};

class RatingDialogView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.RatingDialogView";
    std::array<engine::Handle<engine::ui::Button>, 5> Stars;
    std::array<engine::Handle<engine::ui::Text>, 5> StarGlyphs;
    engine::Handle<engine::ui::InputField> Comment;
    engine::Handle<engine::ui::Button> SendButton, NotNowButton;
};

void BuildReminderPermissionView(engine::SceneObject& root);
void BuildRatingDialogView(engine::SceneObject& root);

}  // namespace Ombrel::UI
