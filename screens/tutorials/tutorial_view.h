// tutorial_view.h -- what every tutorial shows: a dimmed screen with a cut-out over the
// element to press, an arrow bobbing at it, and a tip panel with an optional next button.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"

namespace Ombrel::UI {

struct TutorialLayout;

class TutorialView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.Tutorials.TutorialView";
    // Above the screens, the match and its pause; below the overlays opened over them
    // (settings, quit, store), adverts and their messages.
    static constexpr int kSortingOrder = 45;

    engine::Handle<engine::ui::RectTransform> Panel;
    engine::Handle<engine::ui::Text> Tip;
    engine::Handle<engine::ui::Button> Next;
    engine::Handle<engine::ui::RectTransform> Pointer;
    // Top, bottom, left, right of the cut-out.
    engine::Handle<engine::ui::RectTransform> Shades[4];

    // Cuts the backdrop open over `target` and points at it; nothing clears the cut-out
    // and hides the arrow. Follows the target while it moves.
    void Focus(engine::ui::RectTransform* target);
    engine::ui::RectTransform* FocusTarget() const { return _focus.Get(); }
    // The dimmed part takes the touches: only the cut-out (or the next button) leads on.
    bool Blocking() const { return _blocking; }
    void Update() override;

private:
    friend void BuildTutorialView(engine::SceneObject& root, const TutorialLayout& layout);
    void Layout();
    engine::Handle<engine::ui::RectTransform> _focus;
    bool _blocking = false;
};

struct TutorialLayout {
    std::string designerText;
    // Centre of the tip panel, canvas units from the screen centre.
    engine::Vector2 panelPosition{0.0f, 0.0f};
    bool nextButton = false;
    // A tip the player reads while playing on: no backdrop, touches pass.
    bool dim = true;
    // Whether the dimmed part takes the touches; a guide over a screen the player may still
    // leave lets them through.
    bool blocking = true;
};

// Builds the tutorial's content on `root`, which carries the TutorialView.
void BuildTutorialView(engine::SceneObject& root, const TutorialLayout& layout);

}  // namespace Ombrel::UI
