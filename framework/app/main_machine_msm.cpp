// main_machine_msm.cpp -- the main state table.
//
// Within a state, behaviours are entered in the order listed and exited last first;
// a behaviour listed by both the old and the new state survives the change. That is
// what keeps one match alive across PLAYING, PLAYING_BACKUP, PLAYING_PURCHASE_COINS,
// PAUSED and FAILED_STAGE, the upgrade screen under SETTINGS and the spin wheel under
// BOOSTERS_REWARD. Each module adds its behaviours to the states below as it lands;
// a state lists only behaviours that exist.
#include "framework/app/main_machine_msm.h"

namespace Ombrel::Controllers::MainMachine {

using Util::ModularStateMachine::MSMLog;

MainMachineMsm::MainMachineMsm(engine::Handle<Util::RoutineRunner> cr) : Msm(cr) {
    // The match and its view, shared by every in-match state:
    // AdMonitorBehaviour, LoadView<PlayView>, TimeScaleBehaviour,
    // PlayerControlsBehaviour, BoostersBehaviour, MoneyButtonBehaviour (control),
    // PlayingBehaviour (control), BackupBehaviour (control).
    auto match = AnonState();

    // TestingBehaviour (control).
    NewState(MainMachineState::TESTING);
    // SplashBehaviour, LoadingBehaviour (control).
    NewState(MainMachineState::SPLASH);
    // AdMonitorBehaviour, TitleScreenBehaviour (control).
    NewState(MainMachineState::TITLE);
    // As the match, with EnableInputBehaviour after PlayerControlsBehaviour: input is
    // enabled afresh each time play resumes.
    NewState(MainMachineState::PLAYING);
    NewState(MainMachineState::PLAYING_BACKUP).Add(match);
    // The match, then PauseGameBehaviour, PurchaseScreenBehaviour (control).
    NewState(MainMachineState::PLAYING_PURCHASE_COINS).Add(match);
    // The match, then PauseGameBehaviour, PauseScreenBehaviour (control).
    NewState(MainMachineState::PAUSED).Add(match);
    // AdMonitorBehaviour, MenusBlurredBackgroundBehaviour, UpgradeScreenBehaviour
    // (control), SettingsBehaviour (control).
    NewState(MainMachineState::SETTINGS);
    // The match, then PauseGameBehaviour, FailedBehaviour (control).
    NewState(MainMachineState::FAILED_STAGE).Add(match);
    // AdMonitorBehaviour, MenusBlurredBackgroundBehaviour, TimeScaleBehaviour,
    // PauseGameBehaviour, VictoryScreenBehaviour (control).
    NewState(MainMachineState::VICTORY);
    // AdMonitorBehaviour, MenusBlurredBackgroundBehaviour, UpgradeScreenBehaviour (control).
    NewState(MainMachineState::UPGRADE);
    // AdMonitorBehaviour, MenusBlurredBackgroundBehaviour, WeaponSelectScreenBehaviour (control).
    NewState(MainMachineState::WEAPON_SELECT);
    // AdMonitorBehaviour, MenusBlurredBackgroundBehaviour, PurchaseScreenBehaviour (control).
    NewState(MainMachineState::PURCHASE_COINS);
    // AdMonitorBehaviour, MenusBlurredBackgroundBehaviour, SpinWheelBehaviour (control).
    NewState(MainMachineState::BOOSTERS);
    // AdMonitorBehaviour, MenusBlurredBackgroundBehaviour, SpinWheelBehaviour (control),
    // BoostersRewardBehaviour (control).
    NewState(MainMachineState::BOOSTERS_REWARD);
    // AdMonitorBehaviour, MenusBlurredBackgroundBehaviour, LeaderboardsScreenBehaviour (control).
    NewState(MainMachineState::LEADERBOARDS);

    Logging = MSMLog::STATE_CHANGES;
}

}  // namespace Ombrel::Controllers::MainMachine
