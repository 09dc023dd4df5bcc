// ui_animations.h -- a view's element animations: intros that start one after another by
// their delays and then idle, and outros played before the view goes.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "framework/app/view_animations.h"
#include "presentation/ui_animations/scripted_animation.h"

namespace Ombrel::Util::UIAnimations {

// One element's entry.
class UIAnim {
public:
    bool intro = false;
    float IntroDelay = 0.0f;
    ScriptedAnimationPtr IntroAnim;
    bool idle = false;
    engine::LoopType IdleLoop = engine::LoopType::Yoyo;
    ScriptedAnimationPtr IdleAnim;
    bool outro = false;
    float OutroDelay = 0.0f;
    ScriptedAnimationPtr OutroAnim;

    // Seconds the intro (outro) runs, its loops counted and its delay not; 0 for none.
    // The animations end by themselves or with their targets.
    float PlayIntro(float delay, engine::Scene& scene);
    float PlayOutro(float delay, engine::Scene& scene);

    bool IdleIsRunning() const { return _idle && _idle->IsActive(); }
    // The same entry for a cloned view: its own idle slot, targets in the clone.
    UIAnim Remapped(const engine::CloneMap& map) const;

private:
    void StartIdle(engine::Scene& scene);

    // Shared with the intro's completion, which may run after this entry was copied.
    std::shared_ptr<engine::Tween> _idle = std::make_shared<engine::Tween>();
};

class UIAnimations final : public UI::ViewAnimations {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Util.UIAnimations.UIAnimations";

    // Loading a view plays the intros; this plays them again before the first frame.
    bool PlayOnStart = false;
    std::vector<UIAnim> Animations;

    std::optional<engine::Wait> PlayIntro() override;
    std::optional<engine::Wait> PlayOutro() override;

    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Ombrel::Util::UIAnimations
