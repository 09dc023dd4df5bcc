// spin_wheel_behaviour.h -- the spin wheel screen: one wedge per booster not active now, a
// free spin every BoostersFrequencyInHours, Spin then Stop, and the prize handed to the
// reward screen. A spin again (after a watched advert) takes the won wedge out first.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/spin_wheel/booster_views.h"

namespace Ombrel::Controllers::MainMachine {

struct SpinWheelAgainMsg;

class SpinWheelBehaviour final : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.SpinWheelBehaviour";
    static constexpr std::string_view LAST_BOOSTER = "LAST_BOOSTER";

    void Enter() override;
    void Exit() override;

    // Controls (public: tests and the demo press them as a player would).
    void StartSpinWheel();
    void StopSpinWheel();
    void ExitBoosters();

private:
    void InitializeWheel();
    void CheckCooldown();
    void EnableStop();
    void WheelStopped(const UI::Wedge& wedge, int index);
    void SpinWheelAgain(const SpinWheelAgainMsg& m);
    void RemoveWedgeAnimationFinished();
    void BindSpin(void (SpinWheelBehaviour::*handler)());

    engine::Handle<UI::BoosterView> _view;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    Model::SaveFile::GameProgress* _gameProgress = nullptr;
    int _landingWedgeIndex = -1;
    Util::HandlerId _againHandler = 0;
};

}  // namespace Ombrel::Controllers::MainMachine
