// selectable.cpp -- interactable state and colour transitions.
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"

namespace engine::ui {

// Keeps a widget's graphic tinted to match its state. The pointer handlers only flip _pressed;
// ApplyTint picks the target colour and fades _current towards it. Update calls it every frame, so
// a change in the widget's own flag or in a canvas group above shows up without any notification.
void Selectable::Awake() {
    GetObject().GetOrAddComponent<RectTransform>();
    if (targetGraphic.IsNull())
        targetGraphic = GetObject().GetComponent<Graphic>();
    ApplyTint(true);
}

bool Selectable::IsInteractable() const {
    if (!_interactable)
        return false;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetObject().GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled())
                continue;
            if (!g->interactable)
                return false;
            // Remembered rather than acted on at once, so all groups on this object are still
            // checked. The walk ends only before the parent.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable())
        return;
    _pressed = true;
    ApplyTint(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    // IsInteractable is not asked here: a widget disabled while held must still leave the pressed
    // state.
    if (data.button != 0)
        return;
    _pressed = false;
    ApplyTint(false);
}

void Selectable::Update() {
    ApplyTint(false);
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr)
        return;
    Color target = !IsInteractable() ? colors.disabledColor
                                     : (_pressed ? colors.pressedColor : colors.normalColor);
    // The multiplier scales alpha as well as the colour channels.
    target = target * Color(colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier,
                            colors.colorMultiplier);
    if (instant || !_tintStarted || colors.fadeDuration <= 0.0f) {
        _current = target;
        _tintStarted = true;
    } else {
        // Each frame covers a share of the remaining distance, so the fade starts fast and eases
        // out. At 0.1 s, a 16 ms frame closes 16% of the gap. Unscaled time keeps it running while
        // the game is paused.
        float step = GetTime().UnscaledDeltaTime() / colors.fadeDuration;
        _current = Color::Lerp(_current, target, mathf::Clamp01(step));
        if (step >= 1.0f)
            _current = target;
    }
    g->SetTransitionTint(_current);
}

}  // namespace engine::ui
