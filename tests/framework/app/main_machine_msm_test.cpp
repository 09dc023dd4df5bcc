// The main state table.
#include "framework/app/main_machine_msm.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace Ombrel::Controllers::MainMachine {
namespace {

// Pins down the main state table: the names and their order, the settings of a new machine, where
// it starts and what a change leaves in log and history. The names are compared as one list, so
// adding, renaming or moving a state fails here. ExitState comes first, ahead of the sixteen
// states of the table.
TEST(MainMachineMsm, RegistersTheSixteenStatesInTableOrder) {
    MainMachineMsm machine;
    std::vector<std::string> names;
    for (int id : machine.RegisteredStates())
        names.push_back(machine.StateName(id));
    EXPECT_EQ(names, (std::vector<std::string>{"ExitState", "TESTING", "SPLASH", "TITLE", "PLAYING",
                                               "PLAYING_BACKUP", "PLAYING_PURCHASE_COINS", "PAUSED",
                                               "SETTINGS", "FAILED_STAGE", "VICTORY", "UPGRADE",
                                               "WEAPON_SELECT", "PURCHASE_COINS", "BOOSTERS",
                                               "BOOSTERS_REWARD", "LEADERBOARDS"}));
    EXPECT_EQ(machine.Logging, Util::ModularStateMachine::MSMLog::STATE_CHANGES);
    EXPECT_FALSE(machine.ReuseBehaviors);
    EXPECT_FALSE(machine.BehaviorInitializer);
}

// ExitState leads the registered list but is passed over as the starting state.
TEST(MainMachineMsm, DefaultFirstStateIsTesting) {
    MainMachineMsm machine;
    machine.GotoDefaultFirstState();
    EXPECT_EQ(machine.CurrentStateId(), static_cast<int>(MainMachineState::TESTING));
}

TEST(MainMachineMsm, LogsStateChanges) {
    MainMachineMsm machine;
    engine::LogCapture log;
    machine.ChangeState(MainMachineState::SPLASH);
    machine.ChangeState(MainMachineState::UPGRADE);
    // The line for SPLASH is written on leaving it, which takes the second change.
    EXPECT_TRUE(log.Has("Exit State 1: SPLASH"));
    // History holds enum values, not places in the table: UPGRADE is 8 here but has index 11 in
    // the list above.
    EXPECT_EQ(machine.StateHistory(), (std::deque<int>{1, 8}));
}

}  // namespace
}  // namespace Ombrel::Controllers::MainMachine
