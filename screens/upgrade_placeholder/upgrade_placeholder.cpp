/*
 * Lays out the upgrade placeholder's view and runs the state that shows it. The builder stores the
 * texts and buttons it creates in the view's handles, and Enter loads that view and reaches its
 * parts only through those handles. Enter then joins them to the saved progress and to state
 * changes, so a handle left empty by the layout costs only its own feature. Exit unloads the view
 * and drops the handle.
 */
#include "screens/upgrade_placeholder/upgrade_placeholder.h"

#include <memory>
#include <string>

#include "framework/app/state_behavior_extensions.h"
#include "presentation/hud/text_updater.h"
#include "screens/common/view_builder.h"

namespace Ombrel::UI {

using engine::SceneObject;

// The root must already carry an UpgradePlaceholderView, because the component is dereferenced
// without a check.
void BuildUpgradePlaceholderView(SceneObject& root) {
    auto& view = *root.GetComponent<UpgradePlaceholderView>();
    ViewBuilder b(root, 10);
    SceneObject& canvas = b.Canvas();
    SceneObject& top = b.Node("TopBar", canvas, {0.5f, 1.0f}, {0, -110}, {1440, 220});
    // Aspect is released so that the art fills the whole 1440 x 220 bar instead of keeping its own
    // proportions.
    b.Picture(top, "hud_top_bar").preserveAspect = false;
    b.Picture(b.Node("CoinIcon", top, {0.0f, 0.5f}, {110, 0}, {100, 100}), "icon_coin");
    view.coinsText = &b.Label(b.Node("Coins", top, {0.0f, 0.5f}, {330, 0}, {300, 100}), "", 64.0f);
    b.Picture(b.Node("OrbIcon", top, {1.0f, 0.5f}, {-430, 0}, {90, 90}), "icon_orb");
    view.orbsText = &b.Label(b.Node("Orbs", top, {1.0f, 0.5f}, {-220, 0}, {300, 100}), "", 64.0f);
    view.settingsButton =
        &b.Button(b.Node("Settings", canvas, {1.0f, 1.0f}, {-120, -330}, {170, 170}),
                  "button_round_blue", "icon_settings");

    b.Picture(b.Node("Logo", canvas, {0.5f, 0.5f}, {0, 560}, {1000, 660}), "logo_title");
    // The label shows a term, and Enter later fills that term's LEVEL_NUMBER parameter.
    auto& next = b.Label(b.Node("NextStage", canvas, {0.5f, 0.5f}, {0, -120}, {1200, 140}),
                         "Screens/upgrade_next_stage", 80.0f);
    view.nextStageText = &next;
    view.playButton = &b.Button(b.Node("Play", canvas, {0.5f, 0.0f}, {0, 520}, {760, 240}),
                                "button_green", "", "Screens/upgrade_play");
}

}  // namespace Ombrel::UI

namespace Ombrel::Controllers::MainMachine {

// Without a loaded view or a saved game it returns early, and the buttons then get no listeners.
void UpgradeScreenBehaviour::Enter() {
    if (auto creation = Get<ViewCreationData>())
        _view = StateBehaviorExtensions::LoadGameView<UI::UpgradePlaceholderView>(*this, *creation);
    auto* view = _view.Get();
    if (!view || !Has<Model::SaveFile::PersistentData>())
        return;
    auto& progress = Get<Model::SaveFile::PersistentData>()->gameProgress;
    if (auto* t = view->coinsText.Get())
        Manage(std::make_shared<TextUpdater<int>>(progress.Coins, *t));
    if (auto* t = view->orbsText.Get())
        Manage(std::make_shared<TextUpdater<int>>(progress.Orbs, *t));
    // The stored stage counts from zero, so currentStage 0 reads as level 1. It is written once,
    // on entry.
    if (auto* t = view->nextStageText.Get())
        t->SetParameter("LEVEL_NUMBER", std::to_string(progress.currentStage + 1));
    if (auto* b = view->playButton.Get())
        AddListener(b->onClick, [this] { ChangeState(MainMachineState::TITLE); });
    if (auto* b = view->settingsButton.Get())
        AddListener(b->onClick, [this] { ChangeState(MainMachineState::SETTINGS); });
}

// The view is unloaded while the handle still resolves to it, and only then is the handle cleared.
void UpgradeScreenBehaviour::Exit() {
    StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
    _view.Reset();
}

}  // namespace Ombrel::Controllers::MainMachine
