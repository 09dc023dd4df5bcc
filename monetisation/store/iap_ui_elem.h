// iap_ui_elem.h -- one offer's row on the store screen: its icon, what it costs and gives,
// and its buy (or exchange) button.
#pragma once

#include <string_view>

#include "engine/scene/clone_map.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Ombrel::UI {

class IAPUIElem final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.IAPUIElem";
    engine::Handle<engine::ui::Button> PurchaseButton;
    engine::Handle<engine::ui::Image> BigIcon;
    engine::Handle<engine::ui::Text> Cost;
    engine::Handle<engine::ui::Image> CostIcon;
    engine::Handle<engine::ui::Text> Reward;
    engine::Handle<engine::ui::Image> RewardIcon;
    // Dims and disables the whole row (an exchange the player cannot afford).
    engine::Handle<engine::ui::CanvasGroup> Group;

    void OnCloned(const engine::CloneMap& map) override {
        PurchaseButton = map.Remap(PurchaseButton);
        BigIcon = map.Remap(BigIcon);
        Cost = map.Remap(Cost);
        CostIcon = map.Remap(CostIcon);
        Reward = map.Remap(Reward);
        RewardIcon = map.Remap(RewardIcon);
        Group = map.Remap(Group);
    }
};

}  // namespace Ombrel::UI
