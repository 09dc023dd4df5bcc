// selectable.h -- base of the widgets a player presses (buttons, toggles, text
// fields): interactable state (its own and every canvas group's above it) and the
// colour transition of its target graphic.
#pragma once

#include "engine/scene/handle.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of real time
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Handle<Graphic> targetGraphic;  // tinted by the colour transition
    ColorBlock colors;

    void Awake() override;
    void Update() override;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void ApplyTint(bool instant);

private:
    bool _interactable = true;
    bool _pressed = false;
    Color _current = Color::White();
    bool _tintStarted = false;
};

}  // namespace engine::ui
