// The main state table: its states, their behaviours in order, and what survives
// the moves between screens.
#include "app/shell/main_machine_msm.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "tests/app/shell/main_state_fakes.h"

namespace Ombrel::Controllers::MainMachine {
namespace {

using testing::AllFakes;
using testing::ControlFake;
using testing::PlainFake;
using Names = std::vector<std::string>;

// Checks the main state table in two ways: by reading the behaviour types registered for a state,
// and by moving a live machine between states and looking at its current behaviours. BehaviorNames
// does the first, Instances the second. Since each fake carries its own number, two Instances
// snapshots tell whether a behaviour was kept across a move or made anew. Other tests cover the
// errors for behaviours that do not fit the table, the first state, and the log and history of
// moves.
Names BehaviorNames(const MainMachineMsm& m, MainMachineState s) {
    Names out;
    for (const auto& type : *m.StateBehaviors(static_cast<int>(s)))
        out.push_back(type.Name());
    return out;
}

// The name and instance number of every current behaviour.
std::map<std::string, int> Instances(const MainMachineMsm& m) {
    std::map<std::string, int> out;
    for (auto* b : m.CurrentBehaviors()) {
        // The cast goes sideways from the behaviour base to Serial and throws std::bad_cast for a
        // behaviour that is not a fake, so Instances only suits machines built from fakes.
        out[b->BType.Name()] = dynamic_cast<const testing::Serial&>(*b).serial;
    }
    return out;
}

TEST(MainMachineMsm, RegistersTheSixteenStatesInTableOrder) {
    MainMachineMsm machine;
    Names names;
    for (int id : machine.RegisteredStates())
        names.push_back(machine.StateName(id));
    // ExitState comes first, ahead of the sixteen others. The vectors are compared position by
    // position, so a new or moved state must be entered here at the same place.
    EXPECT_EQ(names, (Names{"ExitState", "TESTING", "SPLASH", "TITLE", "PLAYING", "PLAYING_BACKUP",
                            "PLAYING_PURCHASE_COINS", "PAUSED", "SETTINGS", "FAILED_STAGE",
                            "VICTORY", "UPGRADE", "WEAPON_SELECT", "PURCHASE_COINS", "BOOSTERS",
                            "BOOSTERS_REWARD", "LEADERBOARDS"}));
    EXPECT_EQ(machine.Logging, Util::ModularStateMachine::MSMLog::STATE_CHANGES);
    EXPECT_FALSE(machine.ReuseBehaviors);
    EXPECT_FALSE(machine.BehaviorInitializer);
    // Nothing provided: every state is there, with no behaviour.
    EXPECT_TRUE(BehaviorNames(machine, MainMachineState::PLAYING).empty());
}

TEST(MainMachineMsm, EveryStateListsItsBehavioursInEntryOrder) {
    MainMachineMsm machine({}, AllFakes());
    // The behaviours shared by the states that keep a match on screen. PLAYING has
    // EnableInputBehaviour in the middle of them, so it is spelled out below instead of being
    // built with matchThen, which can only append.
    const Names match{"AdMonitorBehaviour",      "LoadView<PlayView>", "TimeScaleBehaviour",
                      "PlayerControlsBehaviour", "BoostersBehaviour",  "MoneyButtonBehaviour",
                      "PlayingBehaviour",        "BackupBehaviour"};
    auto matchThen = [&](Names more) {
        Names out = match;
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    const std::string menu1 = "AdMonitorBehaviour", menu2 = "MenusBlurredBackgroundBehaviour";
    using S = MainMachineState;
    // Order counts as much as content, because whole vectors are compared. PAUSED, for example, is
    // the eight match behaviours followed by two of its own, ten in all.
    const std::vector<std::pair<S, Names>> expected{
        {S::TESTING, {"TestingBehaviour"}},
        {S::SPLASH, {"SplashBehaviour", "LoadingBehaviour"}},
        {S::TITLE, {"AdMonitorBehaviour", "TitleScreenBehaviour"}},
        {S::PLAYING,
         {"AdMonitorBehaviour", "LoadView<PlayView>", "TimeScaleBehaviour",
          "PlayerControlsBehaviour", "EnableInputBehaviour", "BoostersBehaviour",
          "MoneyButtonBehaviour", "PlayingBehaviour", "BackupBehaviour"}},
        {S::PLAYING_BACKUP, match},
        {S::PLAYING_PURCHASE_COINS, matchThen({"PauseGameBehaviour", "PurchaseScreenBehaviour"})},
        {S::PAUSED, matchThen({"PauseGameBehaviour", "PauseScreenBehaviour"})},
        {S::SETTINGS, {menu1, menu2, "UpgradeScreenBehaviour", "SettingsBehaviour"}},
        {S::FAILED_STAGE, matchThen({"PauseGameBehaviour", "FailedBehaviour"})},
        {S::VICTORY,
         {menu1, menu2, "TimeScaleBehaviour", "PauseGameBehaviour", "VictoryScreenBehaviour"}},
        {S::UPGRADE, {menu1, menu2, "UpgradeScreenBehaviour"}},
        {S::WEAPON_SELECT, {menu1, menu2, "WeaponSelectScreenBehaviour"}},
        {S::PURCHASE_COINS, {menu1, menu2, "PurchaseScreenBehaviour"}},
        {S::BOOSTERS, {menu1, menu2, "SpinWheelBehaviour"}},
        {S::BOOSTERS_REWARD, {menu1, menu2, "SpinWheelBehaviour", "BoostersRewardBehaviour"}},
        {S::LEADERBOARDS, {menu1, menu2, "LeaderboardsScreenBehaviour"}},
    };
    for (const auto& [state, names] : expected)
        EXPECT_EQ(BehaviorNames(machine, state), names) << ToString(state);
}

TEST(MainMachineMsm, ProvidingWhatTheTableDoesNotHoldThrows) {
    struct Case {
        const char* name;
        std::function<void(MainStateBehaviors&)> provide;
        const char* error;
    };
    // The lambdas take auto&, which makes b a dependent type, so Provide needs the template
    // keyword before it.
    const std::vector<Case> cases{
        {"unknown name", [](auto& b) { b.template Provide<PlainFake<"NoSuchBehaviour">>(); },
         "NoSuchBehaviour is not a behaviour of the main state table"},
        {"plain where the table has a control behaviour",
         [](auto& b) { b.template Provide<PlainFake<"PlayingBehaviour">>(); },
         "PlayingBehaviour stands in the main state table as a control behaviour "
         "(StateBehavior<MainMachineState>)"},
        {"control where the table has a plain behaviour",
         [](auto& b) { b.template Provide<ControlFake<"AdMonitorBehaviour">>(); },
         "AdMonitorBehaviour stands in the main state table as a plain behaviour "
         "(StateBehavior)"},
        {"two types of one name",
         [](auto& b) {
             // The first call is valid; the second throws. Types are matched by the last part of
             // their qualified name, so Ombrel.Test.Other.AdMonitorBehaviour collides with
             // Ombrel.Test.AdMonitorBehaviour.
             b.template Provide<PlainFake<"AdMonitorBehaviour">>();
             b.template Provide<testing::Fake<Util::ModularStateMachine::StateBehavior<>,
                                              "Other.AdMonitorBehaviour">>();
         },
         "two behaviour types are provided as AdMonitorBehaviour: "
         "Ombrel.Test.AdMonitorBehaviour and Ombrel.Test.Other.AdMonitorBehaviour"},
    };
    for (const auto& c : cases) {
        MainStateBehaviors b;
        try {
            c.provide(b);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::invalid_argument& e) {
            // The whole message is compared, so rewording an error means changing it here too.
            EXPECT_EQ(std::string(e.what()), c.error) << c.name;
        }
    }
    // Providing the same type twice is harmless.
    MainStateBehaviors b;
    b.Provide<PlainFake<"AdMonitorBehaviour">>().Provide<PlainFake<"AdMonitorBehaviour">>();
    EXPECT_TRUE(b.Find("AdMonitorBehaviour").IsValid());
}

TEST(MainMachineMsm, PausingEntersThePauseBehavioursAndKeepsTheMatch) {
    MainMachineMsm machine({}, AllFakes());
    machine.ChangeState(MainMachineState::PLAYING);
    // Snapshots hold names and numbers, not pointers, so they can still be compared after the
    // machine has dropped a behaviour.
    const auto playing = Instances(machine);
    machine.ChangeState(MainMachineState::PAUSED);
    const auto paused = Instances(machine);
    machine.ChangeState(MainMachineState::PLAYING);
    const auto resumed = Instances(machine);

    EXPECT_FALSE(paused.contains("EnableInputBehaviour"));
    EXPECT_TRUE(paused.contains("PauseGameBehaviour"));
    EXPECT_TRUE(paused.contains("PauseScreenBehaviour"));
    EXPECT_FALSE(resumed.contains("PauseGameBehaviour"));
    EXPECT_FALSE(resumed.contains("PauseScreenBehaviour"));
    // PAUSED does not list EnableInputBehaviour, so it is left on the way in and entered again on
    // the way back. With ReuseBehaviors off that makes a new instance with a new number.
    EXPECT_NE(resumed.at("EnableInputBehaviour"), playing.at("EnableInputBehaviour"));
    // The other behaviours of PLAYING are also listed in PAUSED and must be the same instances
    // throughout. A missing one fails as well, since at() throws.
    for (const auto& [name, serial] : playing) {
        if (name != "EnableInputBehaviour") {
            EXPECT_EQ(paused.at(name), serial) << name;
            EXPECT_EQ(resumed.at(name), serial) << name;
        }
    }
}

TEST(MainMachineMsm, SettingsKeepsTheUpgradeScreen) {
    MainMachineMsm machine({}, AllFakes());
    machine.ChangeState(MainMachineState::UPGRADE);
    // SETTINGS lists UpgradeScreenBehaviour too, so a move from UPGRADE must carry the instance
    // over instead of rebuilding the screen beneath the settings.
    const int upgrade = Instances(machine).at("UpgradeScreenBehaviour");
    machine.ChangeState(MainMachineState::SETTINGS);
    EXPECT_EQ(Instances(machine).at("UpgradeScreenBehaviour"), upgrade);
}

TEST(MainMachineMsm, DefaultFirstStateIsTesting) {
    MainMachineMsm machine;
    machine.GotoDefaultFirstState();
    EXPECT_EQ(machine.CurrentStateId(), static_cast<int>(MainMachineState::TESTING));
}

TEST(MainMachineMsm, LogsStateChanges) {
    MainMachineMsm machine({}, AllFakes());
    // Has to exist before the first move, or the messages of that move are not captured.
    engine::LogCapture log;
    machine.ChangeState(MainMachineState::SPLASH);
    machine.ChangeState(MainMachineState::UPGRADE);
    EXPECT_TRUE(log.Has("Exit State 1: SPLASH"));
    EXPECT_TRUE(log.Has("Enter State: UPGRADE"));
    // The history holds state ids, oldest first and the current state last. Ids do not follow
    // table order: UPGRADE is 8 although it stands eleventh after ExitState.
    EXPECT_EQ(machine.StateHistory(), (std::deque<int>{1, 8}));
}

}  // namespace
}  // namespace Ombrel::Controllers::MainMachine
