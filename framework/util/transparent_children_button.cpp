// transparent_children_button.cpp -- the tint follows the button's interactable flag.
#include "framework/util/transparent_children_button.h"

#include "engine/scene/scene_object.h"

namespace Ombrel::Util {

// Gathers handles to the child images and texts, then tints them at once. That first pass also
// records the button's real flag, so Update compares against it and not the default false.
void TransparentChildrenButton::Start() {
    button = GetObject().GetComponent<engine::ui::Button>();
    images.clear();  // a clone arrives with its template's lists
    texts.clear();
    for (auto* image : GetObject().GetComponentsInChildren<engine::ui::Image>(true))
        images.emplace_back(image);
    for (auto* text : GetObject().GetComponentsInChildren<engine::ui::Text>(true))
        texts.emplace_back(text);
    ApplyTint();
}

void TransparentChildrenButton::Update() {
    const auto* b = button.Get();
    // Repaints only when the flag flips. Without a button nothing happens here, and the last tint
    // stays.
    if (b && b->interactable() != lastInteractable)
        ApplyTint();
}

void TransparentChildrenButton::ApplyTint() {
    const auto* b = button.Get();
    // A missing button counts as not interactable, so its children get disabledColor.
    lastInteractable = b && b->interactable();
    const engine::Color tint = lastInteractable ? enabledColor : disabledColor;
    for (auto& image : images) {
        if (auto* i = image.Get())
            i->color = tint;
    }
    for (auto& text : texts) {
        if (auto* t = text.Get())
            t->color = tint;
    }
}

}  // namespace Ombrel::Util
