// ui_animation.h -- one element's own animation, played once or looping forever.
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "presentation/ui_animations/scripted_animation.h"

namespace Ombrel::Util::UIAnimations {

enum class UILoopType {
    NONE = 0,
    Restart = 1,
    Yoyo = 2,
    Imcremental = 3,
};

class UIAnimation final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Util.UIAnimations.UIAnimation";

    bool PlayOnStart = true;
    UILoopType Loop = UILoopType::NONE;
    ScriptedAnimationPtr Animation;

    std::optional<engine::Tween> Play();
    // For button events, which want no result.
    void PlayVoid() { Play(); }

    void Start() override;
    void OnCloned(const engine::CloneMap& map) override {
        Animation = RemapAnimation(Animation, map);
    }
};

}  // namespace Ombrel::Util::UIAnimations
