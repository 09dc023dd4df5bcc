// gameplay_view.cpp -- the splatter overlay; the rest of the view is data the match fills.
#include "presentation/hud/gameplay_view.h"

#include "engine/scene/scene_object.h"

namespace Ombrel::UI::Gameplay {

// Takes the transform from the text itself, so the two handles agree whenever the text is already
// set.
void GameplayView::Awake() {
    if (engine::ui::Text* text = wallDamageText.Get())
        wallDamageTransform = text->GetComponent<engine::ui::RectTransform>();
}

void GameplayView::ShowSplatterGoo(engine::Color color) {
    if (_splatter.IsRunning())
        return;
    // The handle kept here is what the check above and IsSplatterShowing read.
    _splatter = StartRoutine(SplatterRoutine(color));
}

engine::Routine GameplayView::SplatterRoutine(engine::Color color) {
    const engine::Handle<engine::SceneObject> overlay = splatterGooEffect;
    if (engine::SceneObject* o = overlay.Get()) {
        o->SetActive(true);
        for (engine::ui::Image* image : o->GetComponentsInChildren<engine::ui::Image>(true))
            image->color = {color.r, color.g, color.b, image->color.a};
    }
    co_await engine::WaitForSeconds(kSplatterSeconds);
    // Looked up again because the overlay may have been destroyed during the wait; a pointer kept
    // across it could dangle.
    if (engine::SceneObject* o = overlay.Get())
        o->SetActive(false);
}

}  // namespace Ombrel::UI::Gameplay
