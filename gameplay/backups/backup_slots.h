// backup_slots.h -- the rules of the two backup slots for one stretch of play: uses left in the
// stage, which slot is locked or hidden, what the payment panel offers, paying with orbs, and
// what a granted backup uses up. The backups behaviour feeds it the match's events and lays
// its answers out; it knows nothing of the view or the machine.
#pragma once

#include <array>

#include "model/config/game/mode_configs.h"
#include "model/progress/game_mode.h"

namespace Ombrel::Gameplay {

// The HUD's first slot is the rockets slot, the second the bomber slot, whatever powerups the
// character puts in them.
enum class BackupSlot { None = -1, Rockets = 0, Bomber = 1 };

struct BackupSettings {
    int rocketUses = 3;  // per stage
    int bomberUses = 3;
    int orbCost = 0;
    int rocketsAfterStage = 0;  // the slot is locked on earlier stages
    int bomberAfterStage = 0;
    int maxAds = 0;  // backup adverts per stage

    static BackupSettings From(const Model::InGameSettings& s);
};

// What the open panel offers; the close button is always there.
struct BackupOffer {
    bool free = false;
    bool advert = false;
    bool orbs = false;
};

enum class OrbPayment { Paid, TooFewOrbs };

class BackupSlots {
public:
    // Entering play: fresh counters for the stage; no free use.
    void Begin(const BackupSettings& settings, int currentStage, Model::SaveFile::GameMode mode);

    // Locked below its stage and hidden in challenge matches.
    bool Shown(BackupSlot slot) const;
    // Its button takes presses: play is live, uses are left and no backup just ran.
    bool Usable(BackupSlot slot) const;
    int UsesLeft(BackupSlot slot) const;
    int AdvertsRequested() const { return _rewardedVideosWatched; }
    bool HasFreeUse() const { return _freeShot; }

    // True when it changed (the buttons need refreshing).
    bool SetInteraction(bool canInteract);
    void SetAdAvailable(bool available) { _adAvailable = available; }
    // The backup tutorials' free use: the next panel offers only the free button.
    void GrantFreeUse() { _freeShot = true; }

    // Only on the player's turn, and not for the slot already open.
    bool CanOpen(BackupSlot slot, bool playerTurn) const;
    void Open(BackupSlot slot) { _chosen = slot; }
    void Close() { _chosen = BackupSlot::None; }
    BackupSlot Chosen() const { return _chosen; }
    BackupOffer Offer() const;

    // A backup advert is asked for (counted whether or not it pays).
    void AdvertRequested() { _rewardedVideosWatched += 1; }
    // Takes the price from `orbs`, or nothing when they are too few.
    OrbPayment PayWithOrbs(int& orbs) const;
    // The open slot's backup was paid for (granted) or not: a granted one uses up a use and
    // the free use, and leaves both buttons unusable until the next interaction change.
    // Returns the slot whose powerup runs, None when nothing runs.
    BackupSlot Execute(bool granted);

private:
    void Refresh();

    BackupSettings _settings;
    int _stage = 0;
    Model::SaveFile::GameMode _mode = Model::SaveFile::GameMode::Regular;
    std::array<int, 2> _uses{3, 3};
    std::array<bool, 2> _usable{false, false};
    BackupSlot _chosen = BackupSlot::None;
    int _rewardedVideosWatched = 0;
    bool _canInteract = false;
    bool _freeShot = false;
    bool _adAvailable = false;
};

}  // namespace Ombrel::Gameplay
