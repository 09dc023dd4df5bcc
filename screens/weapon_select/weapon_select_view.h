// weapon_select_view.h -- a weapon-only screen layout; no behaviour loads it.
#pragma once

#include <string_view>

#include "engine/scene/clone_map.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"
#include "screens/weapon_select/carousel/gun_carousel.h"

namespace Ombrel::UI {

// Holds the widget handles of a weapon screen and rebinds them when the view is cloned. Apart from
// the rebinding it has no logic: a user of the view reads the public handles and fills or listens
// to the widgets. The three plain values at the end of the fields are not handles and take no part
// in the rebinding.
class WeaponSelectView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.WeaponSelectView";

    engine::Handle<engine::ui::Text> CoinsText;
    engine::Handle<engine::ui::Button> BuyCoinsButton;
    engine::Handle<engine::ui::Button> BackButton;
    engine::Handle<engine::ui::Button> UnlockRandomButton;
    engine::Handle<engine::ui::Text> UnlockRandomCostText;
    engine::Handle<engine::ui::Button> EquipButton;
    engine::Handle<engine::ui::Text> WeaponName;
    engine::Handle<engine::ui::Text> WeaponDescription;
    engine::Handle<engine::ui::Text> TotalShotsInfo;
    engine::Handle<engine::ui::Text> WeaponPowerInfo;
    engine::Handle<engine::ui::Text> UnlocksAtStageText;
    engine::Handle<engine::ui::Text> WeaponUpgradeTitle;
    // The UI:: prefix is needed because the member has the same name as its type and hides it
    // inside the class.
    engine::Handle<UI::GunCarousel> GunCarousel;
    engine::Handle<engine::ui::Image> NextWeaponImage;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;

    // Replaces each handle with its counterpart from the clone map. A handle added to the class
    // has to be added here too, or its copy would keep referring to the source view's widget.
    void OnCloned(const engine::CloneMap& map) override {
        CoinsText = map.Remap(CoinsText);
        BuyCoinsButton = map.Remap(BuyCoinsButton);
        BackButton = map.Remap(BackButton);
        UnlockRandomButton = map.Remap(UnlockRandomButton);
        UnlockRandomCostText = map.Remap(UnlockRandomCostText);
        EquipButton = map.Remap(EquipButton);
        WeaponName = map.Remap(WeaponName);
        WeaponDescription = map.Remap(WeaponDescription);
        TotalShotsInfo = map.Remap(TotalShotsInfo);
        WeaponPowerInfo = map.Remap(WeaponPowerInfo);
        UnlocksAtStageText = map.Remap(UnlocksAtStageText);
        WeaponUpgradeTitle = map.Remap(WeaponUpgradeTitle);
        GunCarousel = map.Remap(GunCarousel);
        NextWeaponImage = map.Remap(NextWeaponImage);
    }
};

}  // namespace Ombrel::UI
