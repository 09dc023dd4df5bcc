// player_controls_behaviour.h -- gives the shooter the player's input only while no one has
// blocked it (a counter: every block is matched by one release).
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/playing/play_view.h"

namespace Ombrel::Controllers::MainMachine {

class PlayerControlsBehaviour : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.PlayerControlsBehaviour";
    void Enter() override;
    void Exit() override;
    void Update() override;
    int DisableCount() const { return _disableCounter; }

private:
    void EnableInput(bool enable);
    engine::Handle<UI::PlayView> _playView;
    engine::Handle<PlayerHand> _hand;
    int _disableCounter = 0;
};

// Keeps the display's coin and orb counts current, and shows the coins of the running
// stage on top. Its button leads to the coin store (comes with the store).
class MoneyButtonBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.MoneyButtonBehaviour";
    void Enter() override;

private:
    void PlayerEarnedCoins(int coinsEarnedInStage);
    void CoinButtonClicked();
    engine::Handle<UI::PlayView> _view;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
};

}  // namespace Ombrel::Controllers::MainMachine
