// extended_button.h -- a button that also reports the moment it is pressed down
// (slots that open on touch, not on release).
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event.h"

namespace Ombrel::Util {

// Sits beside the engine's button on the same object.
class ExtendedButton : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Util.ExtendedButton";

    ExtendedButton() = default;
    // A copy (a cloned template) has listeners of its own and finds its own button.
    ExtendedButton(const ExtendedButton& other) : engine::Component(other) {}

    // After the button's own handling of a press, when it is interactable.
    engine::ui::UiEvent<> OnPointerDownEv;

    void Awake() override;

private:
    engine::ui::UiEvent<>::Connection _press;
};

}  // namespace Ombrel::Util
