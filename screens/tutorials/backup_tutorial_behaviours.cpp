#include "screens/tutorials/backup_tutorial_behaviours.h"

#include <memory>

#include "gameplay/match/game_controller.h"
#include "model/config/game/constants.h"
#include "model/main_machine/messages.h"
#include "presentation/hud/backup_ui.h"
#include "screens/common/scene_of.h"
#include "screens/playing/backup_behaviour.h"
#include "screens/playing/play_view.h"
#include "screens/tutorials/tutorial_names.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

engine::ui::RectTransform* RectOf(const engine::Handle<engine::ui::Button>& button) {
    engine::ui::Button* b = button.Get();
    return b && b->GetObject().ActiveInHierarchy()
               ? b->GetObject().GetComponent<engine::ui::RectTransform>()
               : nullptr;
}

}  // namespace

void BackupTutorialBase::Begin(Gameplay::BackupSlot slot, int stage, Flag flag) {
    _slot = slot;
    _flag = flag;
    const Model::GameConfig* config = Config();
    Model::SaveFile::GameProgress* progress = Progress();
    // Only the exact stage: before it there is no backup, after it the moment has passed.
    if (!config || !progress || progress->currentStage != stage)
        return;
    Gameplay::BackupSlots rules;
    rules.Begin(Gameplay::BackupSettings::From(config->InGameSettings), progress->currentStage,
                progress->currentGameMode);
    if (!rules.Shown(slot) || rules.UsesLeft(slot) <= 0)
        return;
    _due = true;
    AddMessageHandler<BackupUsedMsg>([this](const BackupUsedMsg&) { BackupUsed(); });
    OnDue();
}

bool BackupTutorialBase::PlayIsLive() {
    const Gameplay::GameController* gc = Controller();
    const engine::Scene* scene = SceneOf(*stm);
    // The failure screen, the pause and the store all stop the clock.
    return gc && gc->IsPlayerTurn() && scene && scene->GetTime().TimeScale() > 0.0f;
}

void BackupTutorialBase::TryStart() {
    if (!PlayIsLive() || !StartTutorial(TutAnalyticTypes::BACKUP))
        return;
    _started = true;
    SendMessage(GrantFreeBackupMsg{});
    OnStarted();
    FollowSlot();
}

void BackupTutorialBase::Update() {
    if (_due && !_started)
        TryStart();
    FollowSlot();
}

UI::BackupUI* BackupTutorialBase::SlotUi() {
    if (!Has<UI::PlayView>())
        return nullptr;
    auto view = Get<UI::PlayView>();
    UI::Gameplay::GameplayView* hud = view ? view->GameplayView.Get() : nullptr;
    if (!hud)
        return nullptr;
    engine::SceneObject* object = _slot == Gameplay::BackupSlot::Rockets  ? hud->Rockets.Get()
                                  : _slot == Gameplay::BackupSlot::Bomber ? hud->Bomber.Get()
                                                                          : nullptr;
    return object ? object->GetComponent<UI::BackupUI>() : nullptr;
}

void BackupTutorialBase::FollowSlot() {
    UI::TutorialView* view = _view.Get();
    UI::BackupUI* ui = SlotUi();
    if (!view || !ui)
        return;
    // The slot's button, then, with its panel open, the free call (or the way out of a panel
    // opened before the call was free).
    engine::SceneObject* panel = ui->BackupPanel.Get();
    engine::ui::RectTransform* target = nullptr;
    if (panel && panel->ActiveInHierarchy()) {
        target = RectOf(ui->FreeButton);
        if (!target)
            target = RectOf(ui->CloseButton);
    } else {
        target = RectOf(ui->CallBackupButton);
    }
    if (view->FocusTarget() != target)
        view->Focus(target);
}

void BackupTutorialBase::ShowTip(const char* designerText, const std::string& term) {
    UI::TutorialLayout layout;
    layout.designerText = designerText;
    layout.panelPosition = {0.0f, 200.0f};
    _view = ShowView(layout, term);
}

void BackupTutorialBase::BackupUsed() {
    // Only a call of this lesson's slot: its panel is still open while the call is paid.
    UI::BackupUI* ui = SlotUi();
    engine::SceneObject* panel = ui ? ui->BackupPanel.Get() : nullptr;
    if (!_due || !panel || !panel->ActiveInHierarchy())
        return;
    // A player who found the backup before the lesson could start has learnt it too.
    _due = false;
    HideView(_view);
    if (auto* progress = Progress()) {
        progress->tutorialProgress.*_flag = true;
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
    if (const Model::GameConfig* config = Config())
        Begin(Gameplay::BackupSlot::Rockets,
              config->InGameSettings.BackupRocketsAvailableAfterStage.Value(),
              &Model::SaveFile::TutorialProgress::UseRocketBackup);
}

void RocketBackupTutorialBehaviour::OnStarted() {
    ShowTip("Call in the rockets: your first call is free!", "Tutorials/backup_rocket");
    // On the player's turn: the pieces the rockets meet are on the board.
    ReducePiecesHealth(kPiecesHealthShare);
}

void BomberBackupTutorialBehaviour::Enter() {
    if (const Model::GameConfig* config = Config())
        Begin(Gameplay::BackupSlot::Bomber,
              config->InGameSettings.BackupBomberAvailableAfterStage.Value(),
              &Model::SaveFile::TutorialProgress::UseBomberBackup);
}

void BomberBackupTutorialBehaviour::OnDue() {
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
}

void BomberBackupTutorialBehaviour::OnStarted() {
    ShowTip("A crowd! Call the bomber: this call is free.", "Tutorials/backup_bomber");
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
