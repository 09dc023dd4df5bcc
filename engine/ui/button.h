// button.h -- raises onClick when pressed and released over it, and onPointerDown at
// the moment of the press (slots that open on touch).
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    // A clone (a view made from a template) keeps the settings; listeners are not
    // copied: each copy is wired by whoever uses it.
    Button(const Button& other) : Selectable(other), IPointerClickHandler(other) {}
    Button& operator=(const Button&) = delete;

    UiEvent<> onClick;
    UiEvent<> onPointerDown;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    // Clicks as a player would (tests, keyboard shortcuts); nothing when not interactable.
    void Press();
};

}  // namespace engine::ui
