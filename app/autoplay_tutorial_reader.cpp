#include "app/autoplay_tutorial_reader.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "screens/tutorials/tutorial_view.h"

namespace Ombrel::App {

void AutoplayTutorialReader::Update() {
    UI::TutorialView* view = GetScene().FindObjectOfType<UI::TutorialView>();
    engine::ui::Button* next = view ? view->Next.Get() : nullptr;
    if (!next || !next->GetObject().ActiveInHierarchy()) {
        _reading.Reset();
        return;
    }
    if (_reading.Get() != view) {
        _reading = view;
        _shownFor = 0.0f;
    }
    _shownFor += GetTime().UnscaledDeltaTime();
    if (_shownFor >= kReadSeconds) {
        _shownFor = 0.0f;
        next->onClick.Invoke();
    }
}

}  // namespace Ombrel::App
