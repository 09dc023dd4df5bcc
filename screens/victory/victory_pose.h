// victory_pose.h -- the selected character cheering with the selected gun, on the
// victory screen. Its animator has the states "Idle" and "Victory".
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"

namespace engine {
class Transform;
}

namespace Ombrel::UI {

class VictoryPose final : public engine::Component {
public:
    static constexpr const char* kVictoryState = "Victory";

    engine::Handle<engine::Animator> Animator;
    engine::Handle<engine::ui::Image> Weapon;

    // The figure of `characterId` under `parent`, at its local origin.
    static VictoryPose& Create(engine::Transform& parent, const std::string& characterId);
    // Figure art of a character: "char_<id in lower case>_victory".
    static std::string FigureArt(const std::string& characterId);
};

}  // namespace Ombrel::UI
