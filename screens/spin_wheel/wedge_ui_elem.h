// wedge_ui_elem.h -- a wedge on the wheel: the disc image filled radially to the wedge's
// share, and the prize icon on a pivot turned to the wedge's middle.
#pragma once

#include <string_view>

#include "engine/scene/clone_map.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::UI {

class WedgeUIElem final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.WedgeUIElem";

    engine::Handle<engine::ui::Image> Wedge;
    engine::Handle<engine::ui::Image> PrizeIcon;
    engine::Handle<engine::ui::RectTransform> IconPivot;

    void OnCloned(const engine::CloneMap& map) override {
        Wedge = map.Remap(Wedge);
        PrizeIcon = map.Remap(PrizeIcon);
        IconPivot = map.Remap(IconPivot);
    }
};

}  // namespace Ombrel::UI
