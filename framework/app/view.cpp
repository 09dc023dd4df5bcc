// view.cpp -- the view base.
#include "framework/app/view.h"

#include "engine/scene/scene_object.h"

namespace Ombrel::UI {

void View::Awake() {
    if (auto* canvas = Canvas.Get())
        _raycaster = canvas->GetObject().GetComponent<engine::ui::GraphicRaycaster>();
}

void View::Interactable(bool on) {
    // The canvas may have been found after the view woke (loading fills it).
    if (!_raycaster.IsAlive()) {
        if (auto* canvas = Canvas.Get())
            _raycaster = canvas->GetObject().GetComponent<engine::ui::GraphicRaycaster>();
    }
    if (auto* raycaster = _raycaster.Get())
        raycaster->SetEnabled(on);
}

}  // namespace Ombrel::UI
