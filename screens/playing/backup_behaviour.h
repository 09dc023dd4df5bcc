// backup_behaviour.h -- the two backup slots of the HUD while play lasts: opens a slot's
// payment panel on the player's turn, takes orbs or an advert (or the tutorial's free use),
// and runs the character's powerup through the match. Lives through every playing state, so a
// revive keeps its counters and each new stage starts afresh.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/subscription.h"
#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "gameplay/backups/backup_slots.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/character.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "presentation/hud/backup_ui.h"
#include "screens/playing/play_view.h"

namespace Ombrel::Controllers::MainMachine {

// Sent by a backup tutorial: the next backup is free.
struct GrantFreeBackupMsg {};

class BackupBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.BackupBehaviour";

    void Enter() override;
    void Exit() override;
    void Update() override;

    // The backup tutorials' hook (also reached through GrantFreeBackupMsg).
    void GrantFreeUse();
    const Gameplay::BackupSlots& Slots() const { return _slots; }

private:
    using Slot = Gameplay::BackupSlot;

    UI::BackupUI* Ui(Slot slot) const;
    Gameplay::GameController* Controller() const;
    void RefreshButtons();
    void OpenSlot(Slot slot);
    void CloseBackup(bool changeState = true);
    void WatchAdvert();
    void PayWithOrbs();
    void ExecuteBackup(bool granted);
    bool StoreExists() const;

    engine::Handle<UI::PlayView> _view;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    std::shared_ptr<const Model::GameConfig> _config;
    engine::Handle<UI::BackupUI> _powerup1Button, _powerup2Button;
    Model::Gameplay::Asset<Model::Gameplay::Character> _character;
    Gameplay::BackupSlots _slots;
    engine::Subscription _adClosed;
};

}  // namespace Ombrel::Controllers::MainMachine
