// pressable_slot.h -- where a view template wants a button or a toggle. The engine's
// controls hold their listeners and cannot be copied with a template, so the template
// keeps this copyable description and the loaded copy makes the real control.
#pragma once

#include "engine/scene/clone_map.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"

namespace Ombrel::UI {

class PressableSlot final : public engine::Component {
public:
    enum class Kind { Button, Toggle };

    Kind kind = Kind::Button;
    engine::Handle<engine::ui::Graphic> target;     // tinted when pressed
    engine::Handle<engine::ui::Graphic> onGraphic;  // a toggle's "on" look
    engine::Handle<engine::ui::ToggleGroup> group;
    bool isOn = false;
    bool clickSound = true;

    // Adds the control to this object (once).
    engine::ui::Selectable& Make();

    void OnCloned(const engine::CloneMap& map) override {
        target = map.Remap(target);
        onGraphic = map.Remap(onGraphic);
        group = map.Remap(group);
    }
};

}  // namespace Ombrel::UI
