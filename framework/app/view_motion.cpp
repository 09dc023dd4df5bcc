/*
 * Finds a root's animations, letting the source supply them when it has none, and starts their
 * intro.
 */
#include "framework/app/view_motion.h"

namespace Ombrel::UI {

ViewAnimations* ViewMotion::Dress(engine::SceneObject& root) const {
    if (auto* own = root.GetComponent<ViewAnimations>())
        return own;
    if (source)
        source(root);
    // Looked up again because the source returns nothing.
    return root.GetComponent<ViewAnimations>();
}

std::optional<engine::Wait> ViewMotion::PlayIntro(engine::SceneObject& root) const {
    if (ViewAnimations* animations = Dress(root))
        return animations->PlayIntro();
    return std::nullopt;
}

}  // namespace Ombrel::UI
