// booster_ui_elem.h -- one active booster in the match's display: its icon under a ring
// (a radially filled shade) that closes as the booster's time runs out.
#pragma once

#include <string_view>

#include "engine/scene/clone_map.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"

namespace Ombrel::UI {

class BoosterUIElem final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.BoosterUIElem";

    engine::Handle<engine::ui::Image> Icon;
    engine::Handle<engine::ui::Image> RemainingMask;

    void OnCloned(const engine::CloneMap& map) override {
        Icon = map.Remap(Icon);
        RemainingMask = map.Remap(RemainingMask);
    }
};

}  // namespace Ombrel::UI
