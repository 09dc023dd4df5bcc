// loading_behaviour.h -- waits for the remote configuration, then loads the save, sets the
// audio volumes, sets a new save up, replays the level rewards, loads the view templates
// and opens the first screen. The testers' switches start over from a new save, set the
// stage and unlock every gun. A failure shows on the splash with a retry.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/routine.h"
#include "framework/msm/state_behavior.h"
#include "model/gameplay/progress/launch_overrides.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "services/remote/remote_config_subscriber.h"
#include "services/remote/remote_config_subscription.h"

namespace Ombrel::Model::SaveFile {
class LoadTask;
}

namespace Ombrel::Controllers::MainMachine {

class LoadingBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState>,
                         public Corvane::Runtime::Remote::IRemoteConfigSubscriber {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.LoadingBehaviour";
    void Enter() override;
    void Exit() override;
    void RemoteConfigDidLoad() override;

    bool saveData = false;
    bool localModeOnly = false;
    // The loaded save is set aside and a new one started.
    bool clearSave = false;

private:
    engine::Routine LoadRoutine();
    // Resumes once the save is loaded; a cloud that has not answered within its time-out is
    // given up, as if it had failed, and the local copy is used.
    engine::Wait CloudLoadWait(std::shared_ptr<Model::SaveFile::LoadTask> task);
    void ShowError(const std::string& what);
    // The weekly boards: the name and totals read back, the service started, shared.
    void StartLeaderboards();
    void Retry();

    Model::Gameplay::LaunchOverrides _overrides;
    std::shared_ptr<Model::SaveFile::PersistentData> _persistentData;
    Corvane::Runtime::Remote::RemoteConfigSubscription _subscription;
    engine::RoutineHandle _loading;
};

}  // namespace Ombrel::Controllers::MainMachine
