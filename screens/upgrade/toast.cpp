// toast.cpp -- shown, held, faded, hidden.
#include "screens/upgrade/toast.h"

#include <algorithm>

#include "engine/scene/clone_map.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::UI {

// Runs one reusable message: Show moves it onto a control and refills a countdown, and Update
// spends that countdown, fades the text and deactivates the object.
void Toast::Show(engine::Transform& anchor, const std::string& text) {
    engine::SceneObject& o = GetObject();
    o.GetTransform().SetParent(&anchor, false);
    if (auto* rect = o.GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = offset;
    if (engine::ui::Text* t = message.Get())
        t->SetText(text);
    if (engine::ui::CanvasGroup* g = fade.Get())
        g->alpha = 1.0f;
    _left = kShownSeconds + kFadeSeconds;
    o.SetActive(true);
}

void Toast::Update() {
    _left -= GetTime().UnscaledDeltaTime();
    // The clamp keeps the message opaque until the fade: with 0.6 s left the ratio is 2 and
    // becomes 1, with 0.15 s left alpha is 0.5.
    if (engine::ui::CanvasGroup* g = fade.Get())
        g->alpha = std::clamp(_left / kFadeSeconds, 0.0f, 1.0f);
    if (_left <= 0.0f)
        GetObject().SetActive(false);
}

void Toast::OnCloned(const engine::CloneMap& map) {
    message = map.Remap(message);
    fade = map.Remap(fade);
}

}  // namespace Ombrel::UI
