// next_position_marker.h -- the marker on the floor where the shooter will stand next turn. It
// pops in when shown and bobs gently while it waits.
#pragma once

#include "engine/scene/component.h"

namespace Ombrel::Gameplay {

class NextPositionMarker final : public engine::Component {
public:
    // Shows the marker at x (same y and z) and restarts its animation from the beginning.
    void Show(float x);
    void Hide();
};

}  // namespace Ombrel::Gameplay
