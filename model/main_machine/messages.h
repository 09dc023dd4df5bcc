// messages.h -- the messages the main state's behaviours exchange through the machine.
// Each is delivered synchronously to every handler of exactly its type.
#pragma once

#include <functional>
#include <string>

namespace Ombrel::Controllers::MainMachine {

// A piece was damaged: coins the hit paid and the stage's running total.
struct CoinsEarnedMsg {
    float CoinsEarned = 0.0f;
    int CoinsEarnedInStage = 0;
};

// Sent on quit and on every pause change of the application (both directions).
struct ApplicationQuitMsg {};

struct RewardedAdClosedMsg {
    bool GiveReward = false;
};

struct InterstitialClosedMsg {};

struct PlayerInteractionEnabledMsg {
    bool Enabled = false;
};

struct EnableInputMsg {
    explicit EnableInputMsg(bool enable) : Enable(enable) {}
    bool Enable;
};

// Counted pauses: every source sends one PauseGameMsg and, later, one UnpauseGameMsg.
struct PauseGameMsg {};
struct UnpauseGameMsg {};

struct RetryStageMsg {};

struct BackupUsedMsg {};

// The name (with its historical spelling) is what every advert-aware screen sends.
struct CheckAdAvailavilityMsg {};

struct AdAvailableMsg {
    explicit AdAvailableMsg(bool available) : Available(available) {}
    bool Available;
};

struct PlayerStartAimingMsg {};

struct WavesPreloadedMsg {};

struct SpinWheelAgainMsg {};

struct AddDebugButtonMsg {
    std::string Name;
    std::function<void()> Action;
};

struct RemoveDebugButtonMsg {
    std::string Name;
};

}  // namespace Ombrel::Controllers::MainMachine
