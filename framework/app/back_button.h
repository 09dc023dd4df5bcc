// back_button.h -- the one place the back key is read: a press becomes one BackMsg, and the
// offer made for the topmost view that takes touches runs, with one debug line
// ("Back: paused the match"). The application entry presses it once per frame.
#pragma once

#include <string_view>

#include "engine/scene/scene.h"
#include "framework/msm/imsm.h"

namespace Ombrel::Controllers {

class BackButton {
public:
    static constexpr std::string_view kNothing = "nothing to go back from";

    // When this frame's input has a back press (and no text field holds the keyboard).
    static void Update(engine::Scene& scene, Util::ModularStateMachine::IMSM& machine);
    // One back action now.
    static void Press(engine::Scene& scene, Util::ModularStateMachine::IMSM& machine);
};

}  // namespace Ombrel::Controllers
