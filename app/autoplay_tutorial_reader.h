// autoplay_tutorial_reader.h -- the headless player reads each tutorial popup for a moment
// and presses its next button, or, where a lesson waits for a press in its cut-out (a backup
// call), the button there, so autoplayed runs go through the lessons as a player does.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"

namespace Ombrel::UI {
class TutorialView;
}

namespace Ombrel::App {

class AutoplayTutorialReader final : public engine::Component {
public:
    static constexpr float kReadSeconds = 0.8f;
    void Update() override;

private:
    engine::Handle<engine::ui::Button> _reading;
    float _shownFor = 0.0f;
};

}  // namespace Ombrel::App
