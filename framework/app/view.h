// view.h -- the base of every screen view: its canvas, and whether it takes touches.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"

namespace Ombrel::UI {

class View : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.View";

    // The view's canvas; when a template leaves it empty, loading the view fills it
    // with the first canvas of the view's tree.
    engine::Handle<engine::ui::Canvas> Canvas;

    // Makes the whole view accept or ignore touches.
    void Interactable(bool on);

    void Awake() override;

private:
    engine::Handle<engine::ui::GraphicRaycaster> _raycaster;
};

}  // namespace Ombrel::UI
