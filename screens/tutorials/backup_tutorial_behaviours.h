// backup_tutorial_behaviours.h -- the guided first call of each backup, on exactly the stage
// it becomes available. The backup panel adds one (AddBackupTutorial); the lesson makes the
// next call free the moment it starts (GrantFreeBackupMsg) and points at the slot's button,
// then at the panel's free button, until the backup is used.
#pragma once

#include <string_view>

#include "gameplay/backups/backup_slots.h"
#include "screens/tutorials/tutorial_behaviour.h"

namespace Ombrel::UI {
class BackupUI;
}

namespace Ombrel::Controllers::MainMachine {

class BackupTutorialBase : public TutorialBehaviour {
public:
    void Update() override;
    void Exit() override;

protected:
    using Flag = bool Model::SaveFile::TutorialProgress::*;
    // Due only on `stage`, and only where the slot can be used at all (shown, uses left), so
    // the lesson never waits for a press the player cannot make. It starts on the player's
    // turn of live play (never over the failure screen, the pause or the store); another
    // lesson running delays it until that one ends.
    void Begin(Gameplay::BackupSlot slot, int stage, Flag flag);
    // Due this match: what the match is readied with before the lesson shows.
    virtual void OnDue() {}
    virtual void OnStarted() = 0;
    // The term and the designer text of the tip.
    void ShowTip(const char* designerText, const std::string& term);

private:
    void TryStart();
    bool PlayIsLive();
    void BackupUsed();
    void FollowSlot();
    UI::BackupUI* SlotUi();

    engine::Handle<UI::TutorialView> _view;
    Gameplay::BackupSlot _slot = Gameplay::BackupSlot::None;
    Flag _flag = nullptr;
    bool _due = false;
    bool _started = false;
};

class RocketBackupTutorialBehaviour final : public BackupTutorialBase {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.RocketBackupTutorialBehaviour";
    static constexpr float kPiecesHealthShare = 0.66f;
    void Enter() override;

private:
    void OnStarted() override;
};

class BomberBackupTutorialBehaviour final : public BackupTutorialBase {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.BomberBackupTutorialBehaviour";
    static constexpr float kPiecesHealthShare = 0.33f;
    static constexpr int kWavesToPreload = 4;
    void Enter() override;

private:
    void OnDue() override;
    void OnStarted() override;
};

// Adds the backup tutorial this match is due (rocket first, then bomber) to `panel`; true
// when one was added. The lesson grants the free call itself when it starts.
bool AddBackupTutorial(Util::ModularStateMachine::StateBehaviorParent& panel);

}  // namespace Ombrel::Controllers::MainMachine
