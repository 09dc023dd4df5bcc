// toast.h -- a short message that pops up over a control, stays a moment and fades.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace Ombrel::UI {

class Toast final : public engine::Component {
public:
    // Real-time seconds, so a paused game still shows and clears it.
    static constexpr float kShownSeconds = 1.2f;
    static constexpr float kFadeSeconds = 0.3f;

    engine::Handle<engine::ui::Text> message;
    engine::Handle<engine::ui::CanvasGroup> fade;
    engine::Vector2 offset;  // from the anchor's centre, canvas units

    // Moves the toast onto `anchor` and shows `text` afresh.
    void Show(engine::Transform& anchor, const std::string& text);
    bool IsShowing() const { return GetObject().ActiveSelf() && _left > 0.0f; }

    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    float _left = 0.0f;
};

}  // namespace Ombrel::UI
