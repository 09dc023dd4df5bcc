// backup_slots.cpp -- the slots' counters and offers.
#include "gameplay/backups/backup_slots.h"

namespace Ombrel::Gameplay {

namespace {
std::size_t Index(BackupSlot slot) {
    // Everything but Bomber maps to 0, None included, so callers rule out None first or they would
    // touch the rockets' entry.
    return slot == BackupSlot::Bomber ? 1 : 0;
}
}  // namespace

BackupSettings BackupSettings::From(const Model::InGameSettings& s) {
    BackupSettings out;
    out.rocketUses = s.RocketUsesPerStage.Value();
    out.bomberUses = s.BomberUsesPerStage.Value();
    out.orbCost = s.BackupOrbCost.Value();
    out.rocketsAfterStage = s.BackupRocketsAvailableAfterStage.Value();
    out.bomberAfterStage = s.BackupBomberAvailableAfterStage.Value();
    out.maxAds = s.MaxAdsForBackupPerStage.Value();
    return out;
}

void BackupSlots::Begin(const BackupSettings& settings, int currentStage,
                        Model::SaveFile::GameMode mode) {
    // Interaction and advert availability are not reset here, so the closing Refresh can make the
    // buttons usable at once if interaction was already on.
    _settings = settings;
    _stage = currentStage;
    _mode = mode;
    _uses = {settings.rocketUses, settings.bomberUses};
    _chosen = BackupSlot::None;
    _rewardedVideosWatched = 0;
    _freeShot = false;
    Refresh();
}

bool BackupSlots::Shown(BackupSlot slot) const {
    if (slot == BackupSlot::None || _mode == Model::SaveFile::GameMode::Challenge)
        return false;
    const int after =
        slot == BackupSlot::Rockets ? _settings.rocketsAfterStage : _settings.bomberAfterStage;
    // The bound is inclusive: with a setting of 3 the slot is missing on stage 2 and there on
    // stage 3.
    return _stage >= after;
}

bool BackupSlots::Usable(BackupSlot slot) const {
    return slot != BackupSlot::None && _usable[Index(slot)];
}

int BackupSlots::UsesLeft(BackupSlot slot) const {
    return slot == BackupSlot::None ? 0 : _uses[Index(slot)];
}

bool BackupSlots::SetInteraction(bool canInteract) {
    // Execute clears the usable flags but not _canInteract, so a repeated true stops here and the
    // buttons stay off. Passing false and then true brings them back.
    if (canInteract == _canInteract)
        return false;
    _canInteract = canInteract;
    Refresh();
    return true;
}

void BackupSlots::Refresh() {
    for (std::size_t i = 0; i < 2; ++i)
        _usable[i] = _canInteract && _uses[i] > 0;
}

bool BackupSlots::CanOpen(BackupSlot slot, bool playerTurn) const {
    return slot != BackupSlot::None && playerTurn && slot != _chosen;
}

BackupOffer BackupSlots::Offer() const {
    BackupOffer offer;
    // Returning early leaves advert and orbs false, so a free use is never mixed with paid
    // choices.
    if (_freeShot) {
        offer.free = true;
        return offer;
    }
    offer.advert = _adAvailable && _rewardedVideosWatched < _settings.maxAds;
    // Orbs are offered whatever the balance; PayWithOrbs does the checking.
    offer.orbs = true;
    return offer;
}

OrbPayment BackupSlots::PayWithOrbs(int& orbs) const {
    // A balance equal to the price is enough: 5 orbs at a cost of 5 leaves 0.
    if (orbs < _settings.orbCost)
        return OrbPayment::TooFewOrbs;
    orbs -= _settings.orbCost;
    return OrbPayment::Paid;
}

BackupSlot BackupSlots::Execute(bool granted) {
    // An ungranted payment changes nothing: the uses, the free use and the chosen slot all stay
    // for another try.
    if (!granted)
        return BackupSlot::None;
    if (_chosen != BackupSlot::None)
        _uses[Index(_chosen)] -= 1;
    _freeShot = false;
    _usable = {false, false};
    // The slot stays chosen after running, so CanOpen refuses it until Close or another Open.
    return _chosen;
}

}  // namespace Ombrel::Gameplay
