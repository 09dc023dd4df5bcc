// backup_behaviour.cpp -- the backup slots' panel flow and payments.
#include "screens/playing/backup_behaviour.h"

#include <string>

#include "engine/core/log.h"
#include "model/config/game/constants.h"
#include "model/main_machine/messages.h"
#include "monetisation/ads/ad_info.h"
#include "monetisation/ads/rewarded_ad_screen_behaviour.h"
#include "screens/tutorials/backup_tutorial_behaviours.h"
#include "services/events/analytics.h"

namespace Ombrel::Controllers::MainMachine {

namespace {
// StoreExists compares this with the type names listed for the purchase state. If the store
// behaviour is renamed without changing this text, Update takes the store as absent and sends the
// player straight back to the panel.
constexpr std::string_view kStoreBehaviour = "PurchaseScreenBehaviour";
}  // namespace

// Sets up the slots for the current stage, fills the two HUD buttons and subscribes to the
// messages that change what a slot may offer. Only the call buttons get listeners here; those
// inside a panel are added by OpenSlot and last until CloseBackup.
void BackupBehaviour::Enter() {
    _view = Get<UI::PlayView>();
    _data = Get<Model::SaveFile::PersistentData>();
    _config = Model::Constants::Config;
    AddMessageHandler<PlayerInteractionEnabledMsg>([this](const PlayerInteractionEnabledMsg& m) {
        if (_slots.SetInteraction(m.Enabled))
            RefreshButtons();
    });
    // Without save data or configuration the slots are not started and no call button is bound.
    // The interaction handler above is already registered by then.
    if (!_data || !_config)
        return;
    auto& progress = _data->gameProgress;
    _character = _config->GetCharacter(progress.selectedCharacterId.value_or(
        std::string(Model::SaveFile::GameProgress::kDefaultCharacterId)));
    // Begin has to come before the loop below, which asks the slots whether each button is shown.
    _slots.Begin(Gameplay::BackupSettings::From(_config->InGameSettings), progress.currentStage,
                 progress.currentGameMode);

    UI::Gameplay::GameplayView* hud = _view ? _view->GameplayView.Get() : nullptr;
    if (hud) {
        for (auto [slot, object] : {std::pair{Slot::Rockets, hud->Rockets.Get()},
                                    std::pair{Slot::Bomber, hud->Bomber.Get()}}) {
            // The handle is stored before the null test, so a slot without a BackupUI overwrites
            // whatever handle was left there, and Ui() then finds nothing for it.
            UI::BackupUI* ui = object ? object->GetComponent<UI::BackupUI>() : nullptr;
            (slot == Slot::Rockets ? _powerup1Button : _powerup2Button) =
                engine::Handle<UI::BackupUI>(ui);
            if (!ui)
                continue;
            if (auto* cost = ui->OrbsCost.Get())
                cost->SetText(std::to_string(_config->InGameSettings.BackupOrbCost.Value()));
            if (auto* panel = ui->BackupPanel.Get())
                panel->SetActive(false);
            if (_character)
                ui->ShowPowerup(slot == Slot::Rockets ? _character->powerup1.sprite
                                                      : _character->powerup2.sprite);
            object->SetActive(_slots.Shown(slot));
            if (auto* button = ui->CallBackupButton.Get()) {
                const Slot s = slot;  // clang 14 captures no structured binding
                AddListener(button->onPointerDown, [this, s] { OpenSlot(s); });
            }
        }
    }
    // Availability is asked for when aiming starts, ahead of a possible opening. The answer
    // arrives as AdAvailableMsg and is kept in _slots, where Offer can use it when a panel opens.
    AddMessageHandler<PlayerStartAimingMsg>(
        [this](const PlayerStartAimingMsg&) { SendMessage(CheckAdAvailavilityMsg{}); });
    AddMessageHandler<AdAvailableMsg>(
        [this](const AdAvailableMsg& m) { _slots.SetAdAvailable(m.Available); });
    AddMessageHandler<GrantFreeBackupMsg>([this](const GrantFreeBackupMsg&) { GrantFreeUse(); });
    // Called after the AdAvailableMsg handler is registered, because the refresh also sends an
    // availability request and the answer needs a receiver.
    RefreshButtons();
    // The lesson due on this stage makes the next call free as it starts.
    AddBackupTutorial(*this);
}

void BackupBehaviour::GrantFreeUse() {
    _slots.GrantFreeUse();
}

// Gives null for Slot::None as well as for a slot whose UI was not found, so callers test the
// result.
UI::BackupUI* BackupBehaviour::Ui(Slot slot) const {
    if (slot == Slot::Rockets)
        return _powerup1Button.Get();
    if (slot == Slot::Bomber)
        return _powerup2Button.Get();
    return nullptr;
}

Gameplay::GameController* BackupBehaviour::Controller() const {
    return _view ? _view->GameController.Get() : nullptr;
}

// Besides setting the call buttons, each refresh asks again whether an advert is available.
void BackupBehaviour::RefreshButtons() {
    for (Slot slot : {Slot::Rockets, Slot::Bomber})
        if (UI::BackupUI* ui = Ui(slot))
            if (auto* button = ui->CallBackupButton.Get())
                button->SetInteractable(_slots.Usable(slot));
    SendMessage(CheckAdAvailavilityMsg{});
}

// Opens the payment panel of one slot if the slot is usable and may open now. A missing
// GameController counts as not being the player's turn.
void BackupBehaviour::OpenSlot(Slot slot) {
    const Gameplay::GameController* gc = Controller();
    if (!_slots.Usable(slot) || !_slots.CanOpen(slot, gc && gc->IsPlayerTurn()))
        return;
    // Closes a panel still open for another slot, which also removes its listeners. No state
    // change is asked for, since PLAYING_BACKUP follows below.
    CloseBackup(false);
    UI::BackupUI* ui = Ui(slot);
    if (!ui)
        return;
    _slots.Open(slot);
    ChangeState(MainMachineState::PLAYING_BACKUP);
    if (auto* panel = ui->BackupPanel.Get())
        panel->SetActive(true);
    // These listeners are added on each opening. CloseBackup removes them again; otherwise a
    // second opening would make one click pay twice.
    if (auto* b = ui->AdButton.Get())
        AddListener(b->onClick, [this] { WatchAdvert(); });
    if (auto* b = ui->OrbButton.Get())
        AddListener(b->onClick, [this] { PayWithOrbs(); });
    if (auto* b = ui->CloseButton.Get())
        AddListener(b->onClick, [this] { CloseBackup(); });
    if (auto* b = ui->FreeButton.Get())
        AddListener(b->onClick, [this] { ExecuteBackup(true); });
    // The offer decides which ways to pay are visible, while the close button is shown regardless,
    // so the player can leave without paying.
    const Gameplay::BackupOffer offer = _slots.Offer();
    auto show = [](engine::ui::Button* b, bool on) {
        if (b)
            b->GetObject().SetActive(on);
    };
    show(ui->CloseButton.Get(), true);
    show(ui->FreeButton.Get(), offer.free);
    show(ui->AdButton.Get(), offer.advert);
    show(ui->OrbButton.Get(), offer.orbs);
}

// Undoes OpenSlot and does nothing when no slot is chosen, so it can be called repeatedly. Callers
// pass false when the state has already moved on or is about to be set by them; the default
// returns to PLAYING.
void BackupBehaviour::CloseBackup(bool changeState) {
    UI::BackupUI* ui = Ui(_slots.Chosen());
    if (_slots.Chosen() == Slot::None)
        return;
    if (ui) {
        for (auto* b :
             {ui->AdButton.Get(), ui->OrbButton.Get(), ui->CloseButton.Get(), ui->FreeButton.Get()})
            if (b)
                RemoveListener(b->onClick);
        if (auto* panel = ui->BackupPanel.Get())
            panel->SetActive(false);
        if (auto* close = ui->CloseButton.Get())
            close->GetObject().SetActive(false);
    }
    _slots.Close();
    if (changeState)
        ChangeState(MainMachineState::PLAYING);
}

// Starts the rewarded advert and leaves the panel open until RewardedAdClosedMsg arrives. The
// reward flag in that message decides whether the backup runs or the panel merely closes.
void BackupBehaviour::WatchAdvert() {
    if (!_config || !_data)
        return;
    _slots.AdvertRequested();
    _adClosed = stm->AdoptMessageHandler<RewardedAdClosedMsg>(
        AddMessageHandler<RewardedAdClosedMsg>([this](const RewardedAdClosedMsg& m) {
            // The subscription doubles as a one-time flag. It is reset before ExecuteBackup runs,
            // so a second closing message finds it inactive and cannot grant another backup.
            if (!_adClosed.IsActive())
                return;
            _adClosed.Reset();
            ExecuteBackup(m.GiveReward);
        }));
    // The parameter is set before the behaviour is added, so that the advert screen finds it when
    // it starts.
    SetParam<AdInfo>(std::make_shared<AdInfo>(_config->AdConfig.CallBackup, ""));
    AddBehavior<RewardedAdScreenBehaviour>();
    const Gameplay::GameController* gc = Controller();
    const int stage = gc ? gc->Match().stage : 0;
    const int wave = gc ? gc->Match().wave : 0;
    const std::string gun = _data->gameProgress.selectedGunId.value_or("");
    const int power = _data->gameProgress.GetWeaponProgress(gun).powerLevel;
    Util::Analytics::BackupPowerUpRVStart(stage, wave, gun, power, 0.0f);
    Util::Analytics::BackupPowerUpRVSuccess(stage, wave, gun, power, 0.0f);
}

void BackupBehaviour::PayWithOrbs() {
    if (!_data)
        return;
    // The payment works on a local copy of the balance. It is written back and saved only past the
    // TooFewOrbs exit, so a refused payment leaves the stored orbs unchanged, and a successful one
    // is saved before the powerup starts.
    int orbs = _data->gameProgress.Orbs.Value();
    if (_slots.PayWithOrbs(orbs) == Gameplay::OrbPayment::TooFewOrbs) {
        // The panel stays open behind the store.
        ChangeState(MainMachineState::PLAYING_PURCHASE_COINS);
        return;
    }
    _data->gameProgress.Orbs.SetValue(orbs);
    Model::SaveFile::PersistentData::Save(*_data);
    ExecuteBackup(true);
}

// Common end of the free, orb and advert paths. With granted false, as after an advert without a
// reward, it only closes the panel and returns to play.
void BackupBehaviour::ExecuteBackup(bool granted) {
    // Taken before _slots.Execute, so that choosing the action below does not depend on what
    // Execute does to the selection.
    const Slot chosen = _slots.Chosen();
    if (granted) {
        _slots.Execute(true);
        SendMessage(BackupUsedMsg{});
        const auto* action = !_character               ? nullptr
                             : chosen == Slot::Rockets ? &_character->powerup1.action
                             : chosen == Slot::Bomber  ? &_character->powerup2.action
                                                       : nullptr;
        Gameplay::GameController* gc = Controller();
        if (!action || !*action) {
            engine::Log::Error("No powerup action assigned to " +
                               (_character ? _character->name : std::string("no character")));
        } else if (gc) {
            StartRoutine(gc->UsePowerup(*action));
        }
        RefreshButtons();
    }
    CloseBackup();
}

// Looks for the store among the behaviours listed for the purchase state. A missing state machine
// or list counts as no store.
bool BackupBehaviour::StoreExists() const {
    const auto* list =
        emsm ? emsm->StateBehaviors(static_cast<int>(MainMachineState::PLAYING_PURCHASE_COINS))
             : nullptr;
    if (list)
        for (const auto& type : *list)
            if (type.Name() == kStoreBehaviour)
                return true;
    return false;
}

// Keeps an open panel in step with the main state; with no slot chosen there is nothing to watch.
// PLAYING_BACKUP leaves the panel alone, and so does PLAYING_PURCHASE_COINS, so the player comes
// back from the store to the same offer.
void BackupBehaviour::Update() {
    if (_slots.Chosen() == Slot::None || !emsm)
        return;
    const int state = emsm->CurrentStateId();
    if (state == static_cast<int>(MainMachineState::PLAYING_PURCHASE_COINS)) {
        // Without a store nothing would ever bring play back: back to the open panel.
        if (!StoreExists())
            ChangeState(MainMachineState::PLAYING_BACKUP);
        return;
    }
    // Play moved on some other way (the store went back to play, a pause): the panel goes.
    if (state != static_cast<int>(MainMachineState::PLAYING_BACKUP))
        CloseBackup(false);
}

// The order matters: CloseBackup and the loop reach the buttons through the two handles, so these
// are reset only after the listeners are gone. Resetting _adClosed keeps an advert that closes
// later from granting a backup.
void BackupBehaviour::Exit() {
    CloseBackup(false);
    _adClosed.Reset();
    for (Slot slot : {Slot::Rockets, Slot::Bomber})
        if (UI::BackupUI* ui = Ui(slot))
            if (auto* button = ui->CallBackupButton.Get())
                RemoveListener(button->onPointerDown);
    _powerup1Button.Reset();
    _powerup2Button.Reset();
    _view.Reset();
    _character.reset();
    _data.reset();
    _config.reset();
}

}  // namespace Ombrel::Controllers::MainMachine
