// main_state_fakes.h -- stand-ins named like every behaviour of the main state table,
// each instance numbered so tests can tell a kept instance from a fresh one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/shell/main_state_behaviors.h"
#include "framework/msm/state_behavior.h"

namespace Ombrel::Controllers::MainMachine::testing {

template <std::size_t N>
struct Name {
    // Not explicit, so that a literal converts in Fake<Base, "X">. N counts the closing zero, so
    // "Ab" gives N = 3 and text can be read as a C string.
    constexpr Name(const char (&v)[N]) { std::copy_n(v, N, text); }  // NOLINT
    // Has to stay public: a class used as a template argument must be a structural type.
    char text[N];
};

inline int& InstanceCounter() {
    static int n = 0;
    return n;
}

struct Serial {
    virtual ~Serial() = default;
    // Taken once at construction, starting at 1, and const, so an instance keeps its number for
    // life.
    const int serial = ++InstanceCounter();
};

template <typename Base, Name N>
class Fake : public Base, public Serial {
public:
    static std::string QualifiedName() { return std::string("Ombrel.Test.") + N.text; }
};

template <Name N>
using PlainFake = Fake<Util::ModularStateMachine::StateBehavior<>, N>;
template <Name N>
using ControlFake = Fake<Util::ModularStateMachine::StateBehavior<MainMachineState>, N>;

// Every behaviour of the table, each with its kind.
inline MainStateBehaviors AllFakes() {
    MainStateBehaviors b;
    // The order here does not set the order of entry: PurchaseScreenBehaviour is provided before
    // MenusBlurredBackgroundBehaviour, yet PURCHASE_COINS enters it after.
    b.Provide<ControlFake<"TestingBehaviour">>()
        .Provide<PlainFake<"SplashBehaviour">>()
        .Provide<ControlFake<"LoadingBehaviour">>()
        .Provide<PlainFake<"AdMonitorBehaviour">>()
        .Provide<ControlFake<"TitleScreenBehaviour">>()
        .Provide<PlainFake<"LoadView<PlayView>">>()
        .Provide<PlainFake<"TimeScaleBehaviour">>()
        .Provide<PlainFake<"PlayerControlsBehaviour">>()
        .Provide<PlainFake<"EnableInputBehaviour">>()
        .Provide<PlainFake<"BoostersBehaviour">>()
        .Provide<ControlFake<"MoneyButtonBehaviour">>()
        .Provide<ControlFake<"PlayingBehaviour">>()
        .Provide<ControlFake<"BackupBehaviour">>()
        .Provide<PlainFake<"PauseGameBehaviour">>()
        .Provide<ControlFake<"PurchaseScreenBehaviour">>()
        .Provide<ControlFake<"PauseScreenBehaviour">>()
        .Provide<PlainFake<"MenusBlurredBackgroundBehaviour">>()
        .Provide<ControlFake<"UpgradeScreenBehaviour">>()
        .Provide<ControlFake<"SettingsBehaviour">>()
        .Provide<ControlFake<"FailedBehaviour">>()
        .Provide<ControlFake<"VictoryScreenBehaviour">>()
        .Provide<ControlFake<"WeaponSelectScreenBehaviour">>()
        .Provide<ControlFake<"SpinWheelBehaviour">>()
        .Provide<ControlFake<"BoostersRewardBehaviour">>()
        .Provide<ControlFake<"LeaderboardsScreenBehaviour">>();
    return b;
}

}  // namespace Ombrel::Controllers::MainMachine::testing
