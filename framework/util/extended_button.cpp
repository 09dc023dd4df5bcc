// extended_button.cpp -- forwards the button's press.
#include "framework/util/extended_button.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace Ombrel::Util {

void ExtendedButton::Awake() {
    auto* button = GetObject().GetComponent<engine::ui::Button>();
    if (!button) {
        engine::Log::Error("ExtendedButton: no button on " + GetObject().Name());
        return;
    }
    // The button raises its press event after its own handling and only when
    // interactable.
    _press = button->onPointerDown.Connect([this] { OnPointerDownEv.Invoke(); });
}

}  // namespace Ombrel::Util
