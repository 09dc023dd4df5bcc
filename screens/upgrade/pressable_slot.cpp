// pressable_slot.cpp -- the real control for a loaded copy.
#include "screens/upgrade/pressable_slot.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "presentation/audio/audio_components.h"
#include "screens/common/view_builder.h"

namespace Ombrel::UI {

// Turns the slot's copyable description into a live toggle or button on the same object; calling
// it again returns the control already there, with its listeners, and applies none of the fields
// anew.
engine::ui::Selectable& PressableSlot::Make() {
    engine::SceneObject& o = GetObject();
    if (kind == Kind::Toggle) {
        if (auto* existing = o.GetComponent<engine::ui::Toggle>())
            return *existing;
        auto& toggle = o.AddComponent<engine::ui::Toggle>();
        toggle.targetGraphic = target;
        toggle.graphic = onGraphic;
        toggle.SetGroup(group.Get());
        // The starting state goes in without raising the change event, so building the view is not
        // taken for a tap.
        toggle.SetIsOnWithoutNotify(isOn);
        return toggle;
    }
    if (auto* existing = o.GetComponent<engine::ui::Button>())
        return *existing;
    auto& button = o.AddComponent<engine::ui::Button>();
    button.targetGraphic = target;
    if (clickSound)
        o.AddComponent<Util::ButtonSFX>().ClickSFX = ButtonClickSound();
    return button;
}

}  // namespace Ombrel::UI
