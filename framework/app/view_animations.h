// view_animations.h -- the intro and outro a view template may carry.
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace Ombrel::UI {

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
