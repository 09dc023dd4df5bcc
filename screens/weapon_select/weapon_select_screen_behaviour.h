// weapon_select_screen_behaviour.h -- the weapon-only version of the hub's weapon panel
// (state WEAPON_SELECT; no screen leads there).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/tween.h"
#include "framework/app/view_creation_data.h"
#include "framework/msm/state_behavior.h"
#include "model/config/game/game_config.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/upgrade/upgrade_events.h"
#include "screens/upgrade/upgrade_view.h"

namespace Ombrel::Controllers::MainMachine {

// State behaviour that owns the screen between Enter and Exit: Enter takes the save, the
// configuration and the view, and Exit lets go of them. The public methods are the actions behind
// the buttons, while the private ones redraw parts of the view from the current progress.
class WeaponSelectScreenBehaviour final
    : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.WeaponSelectScreenBehaviour";

    void Enter() override;
    void Exit() override;

    void BuyWeaponUpgrade();
    void BuyCoins();
    void MoveGunCarouselLeft();
    void MoveGunCarouselRight();
    void GoBack();
    void EquipWeapon();
    void UnlockRandom();
    int GetUnlockRandomWeaponWeaponCost() const;
    bool CanUpgradeWeapon(int gunIndex) const;

private:
    void OnChangedSelectedGun();
    void UpdateWeaponInfo(const Model::Gameplay::Gun& gun, UI::UIGun* figure);
    void UpdateWeaponsUpgradeNotification();
    void UpdateCoinsInfo();
    void UpdatePriceLook();
    void KillNewGunTween();
    // Dereferences the save without a check, so it may be called only after Enter has obtained it
    // and before Exit.
    Model::SaveFile::GameProgress& Progress() { return _data->gameProgress; }
    const Model::SaveFile::GameProgress& Progress() const { return _data->gameProgress; }

    engine::Handle<UI::UpgradeView> _view;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    std::shared_ptr<const Model::GameConfig> _config;
    // Created with the object, so it can be raised without a null check and outlives a single
    // visit.
    std::shared_ptr<UpgradeEvents> _events = std::make_shared<UpgradeEvents>();
    engine::Tween _newGunTween;
    // Id selected when the screen opened; empty if there was none.
    std::string _previousGunId;
};

}  // namespace Ombrel::Controllers::MainMachine
