// leaderboards_support.h -- the root tests' way to the leaderboard screen: wait for a view,
// take the day's reward if it is offered, press the hub's button.
#pragma once

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/leaderboards/leaderboards_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App::Testing {

// The first active T (not a template), after at most `maxFrames` frames.
template <typename T>
T* WaitFor(GameRoot& root, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        for (T* found : root.Scene().FindObjectsOfType<T>())
            if (found->GetObject().ActiveInHierarchy())
                return found;
        root.Frame();
    }
    return nullptr;
}

inline UI::LeaderboardsView* OpenBoards(GameRoot& root) {
    auto* hub = WaitFor<UI::UpgradeView>(root, 120);
    // The day's reward comes first.
    if (auto* daily = WaitFor<UI::DailyRewardsView>(root, 30); daily && daily->okButton.Get()) {
        daily->okButton->onClick.Invoke();
        for (int i = 0; i < 60; ++i)
            root.Frame();
    }
    if (!hub || !hub->LeaderboardsButton.Get())
        return nullptr;
    hub->LeaderboardsButton->onClick.Invoke();
    if (!RunUntil(root, Controllers::MainMachine::MainMachineState::LEADERBOARDS, 60))
        return nullptr;
    return WaitFor<UI::LeaderboardsView>(root, 60);
}

}  // namespace Ombrel::App::Testing
