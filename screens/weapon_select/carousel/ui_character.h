// ui_character.h -- a character figure on the character carousel.
#pragma once

#include "engine/animation/animator.h"
#include "engine/scene/clone_map.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::UI {

// Carries the handles and the availability flag through which the character carousel places,
// zooms, fades and hit-tests a figure. The pointer and selection hooks are empty: the carousel
// finds taps with its own touch check and keeps the selected index itself.
class UICharacter final : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler {
public:
    engine::Handle<engine::Animator> Animator;
    // The held weapon: a UI image here (the figures live on a canvas).
    engine::Handle<engine::ui::Image> Weapon;
    engine::Handle<engine::ui::RectTransform> RectTransform;
    engine::Handle<engine::ui::CanvasGroup> CanvasGroup;
    bool Available = true;

    void Awake() override {
        // Fills the handle only when it is empty, so a group already wired up is kept.
        if (!CanvasGroup.Get())
            CanvasGroup = &GetObject().GetOrAddComponent<engine::ui::CanvasGroup>();
    }
    void OnCloned(const engine::CloneMap& map) override {
        // A handle added to this class needs a line here too, or a clone keeps pointing at the
        // source's part.
        Animator = map.Remap(Animator);
        Weapon = map.Remap(Weapon);
        RectTransform = map.Remap(RectTransform);
        CanvasGroup = map.Remap(CanvasGroup);
    }
    void OnPointerDown(engine::ui::PointerEventData&) override {}
    void OnPointerUp(engine::ui::PointerEventData&) override {}
    // FollowSnapIndexOf calls this and Deselected by name, so both must exist.
    void Selected() {}
    void Deselected() {}
};

}  // namespace Ombrel::UI
