// debug_strip.h -- the match's debug strip (wave, stage, weapon, power, shots, advance, win)
// drawn along the top of the playfield and wired to the running match. The overlay's "Debug
// Strip" button shows or hides it.
#pragma once

#include <vector>

#include "engine/core/subscription.h"
#include "engine/scene/scene.h"

namespace Ombrel::UI::Gameplay {
class DebugGameplayView;
}

namespace Ombrel::UI {

// Builds the strip for the running match the first time, then flips it on and off. False when
// no match runs.
bool ToggleDebugStrip(engine::Scene& scene);

}  // namespace Ombrel::UI
