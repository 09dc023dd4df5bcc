// backup_tutorial_behaviours.h -- the guided first call of each backup, on exactly the stage
// it becomes available. The backup panel adds one (AddBackupTutorial) and makes the next
// call free when it does.
#pragma once

#include <string_view>

#include "screens/tutorials/tutorial_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

class BackupTutorialBase : public TutorialBehaviour {
public:
    void Exit() override;

protected:
    // The stage it runs on, the health share pieces keep, the flag it sets.
    void Begin(int stage);
    void BackupUsed(bool Model::SaveFile::TutorialProgress::*flag);
    virtual void OnStarted() = 0;

    engine::Handle<UI::TutorialView> _view;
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
    void OnStarted() override;
};

// Adds the backup tutorial this match is due (rocket first, then bomber) to `panel`;
// true when one was added, and the panel then makes the next call free.
bool AddBackupTutorial(Util::ModularStateMachine::StateBehaviorParent& panel);

}  // namespace Ombrel::Controllers::MainMachine
