// view.h -- the base of every screen view: its canvas, and whether it takes touches.
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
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

// The intro and outro animations a view template may carry. A view is loaded and
// unloaded around them: the intro's end calls the loader back, the outro's end
// destroys the view. The presentation layer's animations derive from this.
class ViewAnimations : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.ViewAnimations";

    // Starts the intros; a wait of real time for them to finish, or nothing.
    virtual std::optional<engine::Wait> PlayIntro() = 0;
    virtual std::optional<engine::Wait> PlayOutro() = 0;
};

}  // namespace Ombrel::UI
