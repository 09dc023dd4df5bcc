#include "screens/tutorials/backup_tutorial_behaviours.h"

#include "gameplay/match/game_controller.h"
#include "model/config/game/constants.h"
#include "model/main_machine/messages.h"
#include "screens/tutorials/tutorial_names.h"

namespace Ombrel::Controllers::MainMachine {

void BackupTutorialBase::Begin(int stage) {
    Model::SaveFile::GameProgress* progress = Progress();
    // Only the exact stage: before it there is no backup, after it the moment has passed.
    if (!progress || progress->currentStage != stage)
        return;
    if (!StartTutorial(TutAnalyticTypes::BACKUP))
        return;
    OnStarted();
}

void BackupTutorialBase::BackupUsed(bool Model::SaveFile::TutorialProgress::*flag) {
    HideView(_view);
    if (auto* progress = Progress()) {
        progress->tutorialProgress.*flag = true;
        SaveProgress();
    }
    EndTutorial();
}

void BackupTutorialBase::Exit() {
    LeaveView(_view);
    // Ends a tutorial its match cut short, so it cannot hold every later one off.
    EndTutorial();
}

void RocketBackupTutorialBehaviour::Enter() {
    const Model::GameConfig* config = Config();
    if (config)
        Begin(config->InGameSettings.BackupRocketsAvailableAfterStage.Value());
}

void RocketBackupTutorialBehaviour::OnStarted() {
    AddMessageHandler<BackupUsedMsg>([this](const BackupUsedMsg&) {
        BackupUsed(&Model::SaveFile::TutorialProgress::UseRocketBackup);
    });
    UI::TutorialLayout layout;
    layout.designerText = "Call in the rockets: your first call is free!";
    layout.panelPosition = {0.0f, 200.0f};
    _view = ShowView(layout, "Tutorials/backup_rocket");
    ReducePiecesHealth(kPiecesHealthShare);
}

void BomberBackupTutorialBehaviour::Enter() {
    const Model::GameConfig* config = Config();
    if (config)
        Begin(config->InGameSettings.BackupBomberAvailableAfterStage.Value());
}

void BomberBackupTutorialBehaviour::OnStarted() {
    // Once: the crowd the bomber meets is the first preloaded burst.
    auto handled = std::make_shared<bool>(false);
    AddMessageHandler<WavesPreloadedMsg>([this, handled](const WavesPreloadedMsg&) {
        if (*handled)
            return;
        *handled = true;
        ReducePiecesHealth(kPiecesHealthShare);
    });
    if (auto* gc = Controller())
        gc->PreloadWaves(kWavesToPreload);
    AddMessageHandler<BackupUsedMsg>([this](const BackupUsedMsg&) {
        BackupUsed(&Model::SaveFile::TutorialProgress::UseBomberBackup);
    });
    UI::TutorialLayout layout;
    layout.designerText = "A crowd! Call the bomber: this call is free.";
    layout.panelPosition = {0.0f, 200.0f};
    _view = ShowView(layout, "Tutorials/backup_bomber");
}

bool AddBackupTutorial(Util::ModularStateMachine::StateBehaviorParent& panel) {
    const Model::GameConfig* config = Model::Constants::Config.get();
    if (!config || !config->TutorialsEnabled || !panel.Has<Model::SaveFile::PersistentData>())
        return false;
    auto data = panel.Get<Model::SaveFile::PersistentData>();
    if (!data)
        return false;
    const Model::SaveFile::GameProgress& p = data->gameProgress;
    const auto& flags = p.tutorialProgress;
    if (!flags.UseRocketBackup) {
        if (p.currentStage != config->InGameSettings.BackupRocketsAvailableAfterStage.Value())
            return false;
        panel.AddBehavior<RocketBackupTutorialBehaviour>();
        return true;
    }
    if (!flags.UseBomberBackup) {
        if (p.currentStage != config->InGameSettings.BackupBomberAvailableAfterStage.Value())
            return false;
        panel.AddBehavior<BomberBackupTutorialBehaviour>();
        return true;
    }
    return false;
}

}  // namespace Ombrel::Controllers::MainMachine
