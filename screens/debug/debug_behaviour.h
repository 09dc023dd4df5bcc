// debug_behaviour.h -- the debug overlay of development builds (and of release builds started
// with --debug-tools): a swipe to the left from the right tenth of the screen opens a panel of
// buttons (currency cheats, unlock every weapon, reset the save, and buttons other behaviours
// add by message, such as the match's "NextStage"), with the general module (time scale,
// version, frame rate); a swipe to the right from the left edge, or its close button, hides it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/subscription.h"
#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/main_machine/main_machine_state.h"
#include "model/main_machine/messages.h"
#include "screens/debug/debug_edge_swipe.h"
#include "screens/debug/debug_view.h"

#include "framework/util/observable.h"
#include "model/progress/game_progress.h"

namespace Ombrel::Model::SaveFile {
class PersistentData;
}

namespace Ombrel::Controllers::MainMachine {

class DebugBehaviour final : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.DebugBehaviour";

    struct ButtonInfo {
        std::function<void()> Action;
        engine::Handle<engine::ui::Button> Button;
        engine::Subscription click;
    };

    void Enter() override;
    void Exit() override;

    void AddDebugButton(const std::string& name, std::function<void()> action);
    void RemoveDebugButton(const std::string& name);
    void ShowDebugPanel();
    void HideDebugPanel();
    void UnlockWeapons();
    void ResetGame();
    // The general module: the time scale typed in its field; anything but a number changes
    // nothing.
    void SetTimeScale();

    bool PanelShown() const { return _panelShown; }
    UI::DebugView* View() const { return _view.Get(); }
    Corvane::DebugModule::DebugEdgeSwipe* EdgeSwipe() const { return _swipe.Get(); }
    bool HasButton(const std::string& name) const { return _debugButtons.count(name) > 0; }
    // Presses the named button as a player would; false when there is none.
    bool Press(const std::string& name);

private:
    void SetCurrency(Util::Observable<int> Model::SaveFile::GameProgress::*currency, int value);

    engine::Handle<UI::DebugView> _view;
    engine::Handle<Corvane::DebugModule::DebugEdgeSwipe> _swipe;
    std::shared_ptr<Model::SaveFile::PersistentData> _persistentData;
    std::map<std::string, ButtonInfo> _debugButtons;
    engine::Subscription _showSwipe, _hideSwipe, _setTimeScale, _close;
    bool _panelShown = false;
};

}  // namespace Ombrel::Controllers::MainMachine
