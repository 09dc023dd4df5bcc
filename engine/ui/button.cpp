// button.cpp -- click and press events.
#include "engine/ui/button.h"

namespace engine::ui {

void Button::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == 0 && IsActiveAndEnabled() && IsInteractable())
        onPointerDown.Invoke();
}

// Press() repeats the active and interactable checks, so only the button is filtered here; a click
// from a secondary button never reaches onClick.
void Button::OnPointerClick(PointerEventData& data) {
    if (data.button == 0)
        Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

}  // namespace engine::ui
