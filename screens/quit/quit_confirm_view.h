// quit_confirm_view.h -- the "quit?" popup over the title and the hub: a question and
// its two answers over a dimmed screen.
#pragma once

#include <string_view>

#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "framework/app/view.h"

namespace Ombrel::UI {

class QuitConfirmView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.QuitConfirmView";
    // Above every screen it opens on; adverts and their messages stay above it.
    static constexpr int kSortingOrder = 60;

    engine::Handle<engine::ui::Button> YesButton, NoButton;
};

// Builds the popup's content on `root`, which carries the QuitConfirmView.
void BuildQuitConfirmView(engine::SceneObject& root);

}  // namespace Ombrel::UI
