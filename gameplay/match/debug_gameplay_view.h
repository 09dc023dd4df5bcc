// debug_gameplay_view.h -- the debug strip of the play view: buttons the match controller wires
// (wave up, stage up, cycle weapon, power up, shots up, advance, next stage) and two texts.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Ombrel::UI::Gameplay {

class DebugGameplayView final : public engine::Component {
public:
    engine::Handle<engine::ui::Button> waveUp;
    engine::Handle<engine::ui::Button> stageUp;
    engine::Handle<engine::ui::Button> cycleWeapon;
    engine::Handle<engine::ui::Button> powerUp;
    engine::Handle<engine::ui::Button> shotsUp;
    engine::Handle<engine::ui::Button> advance;
    engine::Handle<engine::ui::Button> nextStage;
    engine::Handle<engine::ui::Text> weaponText;
    engine::Handle<engine::ui::Text> statsText;
};

}  // namespace Ombrel::UI::Gameplay
