// transparent_children_button.h -- tints every image and text under a button with
// one colour while it is interactable and another while it is not.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Ombrel::Util {

class TransparentChildrenButton : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Util.TransparentChildrenButton";

    engine::Color enabledColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color disabledColor{1.0f, 1.0f, 1.0f, 0.5f};

    void Start() override;
    void Update() override;

private:
    void ApplyTint();

    std::vector<engine::Handle<engine::ui::Image>> images;
    std::vector<engine::Handle<engine::ui::Text>> texts;
    engine::Handle<engine::ui::Button> button;
    bool lastInteractable = false;
};

}  // namespace Ombrel::Util
