#include "app/autoplay_tutorial_reader.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "screens/tutorials/tutorial_view.h"

namespace Ombrel::App {

namespace {

engine::ui::Button* Shown(engine::ui::Button* button) {
    return button && button->GetObject().ActiveInHierarchy() ? button : nullptr;
}

// What the lesson waits for: its next button, or the button in the cut-out of a lesson
// whose backdrop takes every other touch.
engine::ui::Button* AwaitedPress(UI::TutorialView& view) {
    if (engine::ui::Button* next = Shown(view.Next.Get()))
        return next;
    engine::ui::RectTransform* focus = view.Blocking() ? view.FocusTarget() : nullptr;
    return focus ? Shown(focus->GetObject().GetComponent<engine::ui::Button>()) : nullptr;
}

}  // namespace

void AutoplayTutorialReader::Update() {
    UI::TutorialView* view = GetScene().FindObjectOfType<UI::TutorialView>();
    engine::ui::Button* button =
        view && view->GetObject().ActiveInHierarchy() ? AwaitedPress(*view) : nullptr;
    if (!button) {
        _reading.Reset();
        return;
    }
    if (_reading.Get() != button) {
        _reading = button;
        _shownFor = 0.0f;
    }
    _shownFor += GetTime().UnscaledDeltaTime();
    if (_shownFor < kReadSeconds || !button->IsInteractable())
        return;
    _shownFor = 0.0f;
    // A tap: the press, then the click.
    button->onPointerDown.Invoke();
    button->onClick.Invoke();
}

}  // namespace Ombrel::App
