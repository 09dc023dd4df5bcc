// weapon_info.cpp -- the locked weapon's panel and the gun figures' upgrade markers.
#include "screens/upgrade/weapon_info.h"

#include <cstddef>
#include <string>

#include "engine/localisation/localisation.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/gameplay/upgrades/upgrade_purchases.h"

namespace Ombrel::UI {

namespace {

// The index of the shot reward that gives `gun`, or -1.
int RewardIndexOf(const Model::GameConfig& config, const Model::Gameplay::Gun& gun) {
    if (!config.Rewards)
        return -1;
    const auto& shots = config.Rewards->Rewards;
    for (std::size_t k = 0; k < shots.size(); ++k) {
        if (shots[k].gun && shots[k].gun->name == gun.name)
            return static_cast<int>(k);
    }
    return -1;
}

}  // namespace

void ShowWeaponLevel(UIGun* figure, int level) {
    engine::ui::Text* text = figure ? figure->Level.Get() : nullptr;
    if (!text)
        return;
    // A badge bound to a term shows the level through its parameter; a plain badge
    // (the carousel writes the number into it) takes the number itself.
    if (text->Term().empty())
        text->SetText(std::to_string(level));
    else
        text->SetParameter("WEAPON_LEVEL", std::to_string(level));
}

void ShowLockedWeaponInfo(UpgradeView& view, const Model::GameConfig& config,
                          const Model::Gameplay::Gun& gun) {
    SetTextIfAny(view.WeaponDescription.Get(), "");
    ShowIfAny(view.WeaponPowerInfo.Get(), false);
    ShowIfAny(view.WeaponUpgradeTitle.Get(), false);
    ShowIfAny(view.BuyWeaponUpgradeButton.Get(), false);
    ShowIfAny(view.UnlocksAtStageText.Get(), true);
    SetTextIfAny(view.UnlocksAtStageText.Get(),
                 engine::Localisation::Shared().FormatTerm("upgrade_screen_gun_unlock_info",
                                                           RewardIndexOf(config, gun) + 1));
    ShowIfAny(view.NewWeaponFX.Get(), false);
}

void ShowWeaponUpgradeMarkers(GunCarousel* carousel, const Model::GameConfig* config,
                              const Model::SaveFile::GameProgress& progress) {
    if (!carousel || !config)
        return;
    const auto& figures = carousel->Guns();
    for (std::size_t i = 0; i < config->Guns.size() && i < figures.size(); ++i)
        if (UIGun* figure = figures[i].Get())
            ShowIfAny(figure->UpgradeNotification.Get(),
                      Model::Gameplay::CanUpgradeWeapon(config, progress, static_cast<int>(i)));
}

}  // namespace Ombrel::UI
