// view_motion.h -- where the designer's motion for what the game shows is found: views that
// load and the popups built in code over them (the payment sheet, the prompts) ask their
// scene's ViewMotion for the intros and outros named after their root.
#pragma once

#include <functional>
#include <optional>

#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "framework/app/view_animations.h"

namespace Ombrel::UI {

class ViewMotion final : public engine::SceneExtension {
public:
    // Gives a root the designer's animations for it (found by the root's name), if any.
    using Source = std::function<void(engine::SceneObject& root)>;

    explicit ViewMotion(engine::Scene&) {}
    static ViewMotion& Of(engine::Scene& scene) { return scene.GetExtension<ViewMotion>(); }

    // Empty: things move only as they were built to.
    Source source;

    // The root's animations: its own, else the designer's for it; null when it has none.
    ViewAnimations* Dress(engine::SceneObject& root) const;
    // Dresses `root` and starts its intro; the wait for the intro, or nothing.
    std::optional<engine::Wait> PlayIntro(engine::SceneObject& root) const;
};

}  // namespace Ombrel::UI
