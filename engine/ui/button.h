// button.h -- raises onClick when pressed and released over it, and onPointerDown at
// the moment of the press (slots that open on touch).
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    // Clicks as a player would (tests, keyboard shortcuts); nothing when not interactable.
    void Press();
};

}  // namespace engine::ui
