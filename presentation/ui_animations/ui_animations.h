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
    // Stops the intro where it is (a view closed while it came in goes straight out) and
    // the idle, then plays the outro.
    float PlayOutro(float delay, engine::Scene& scene);
    // Seconds after the view starts closing that this entry's outro ends, its delays
    // counted; `delay` is the entries' accumulated outro delay before it.
    float OutroEnd(float delay) const;

    bool IdleIsRunning() const { return _idle && _idle->IsActive(); }
    // The same entry for a cloned view: its own idle slot, targets in the clone.
    UIAnim Remapped(const engine::CloneMap& map) const;

private:
    void StartIdle(engine::Scene& scene);

    // Shared with the intro's completion, which may run after this entry was copied.
    std::shared_ptr<engine::Tween> _idle = std::make_shared<engine::Tween>();
    engine::Tween _intro;
};

class UIAnimations final : public UI::ViewAnimations {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Util.UIAnimations.UIAnimations";
    // A closing view never stands between the player and the screen behind it for longer:
    // the JSON form refuses longer outros.
    static constexpr float kMaxOutroSeconds = 0.3f;

    // Loading a view plays the intros; this plays them again before the first frame.
    bool PlayOnStart = false;
    std::vector<UIAnim> Animations;

    std::optional<engine::Wait> PlayIntro() override;
    std::optional<engine::Wait> PlayOutro() override;
    // Seconds from the start of the outros to the end of the last one.
    float OutroSeconds() const;

    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Ombrel::Util::UIAnimations
