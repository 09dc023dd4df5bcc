// leaderboards_support.h -- the root tests' way to the leaderboard screen: wait for a view,
// take the day's reward if it is offered, press the hub's button.
#pragma once

#include <filesystem>
#include <string>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/leaderboards/leaderboards_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "services/leaderboard/embedded_leaderboard_service.h"
#include "services/leaderboard/week_key.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App::Testing {

// Eleven other players of this week on the data folder's boards, all ahead of a first stage's
// coins: 98,000 and a fifth less each. Returns a fifth less than the last one.
inline int SeedOtherPlayers(const std::filesystem::path& folder) {
    namespace Lb = Model::Leaderboard;
    const std::string week = Lb::WeekKey(Lb::LocalToday());
    const char* names[] = {"Zoë_fan", "Kaito",  "bruna.m", "Olek_", "Mariana", "Jo-Jo9",
                           "Priya",   "Tomasz", "Ana_B",   "Léa22", "Grace"};
    int score = 98'000;
    for (const char* name : names) {
        Lb::EmbeddedLeaderboardService other(
            {folder / "leaderboards" / "boards.db", std::string("other-") + name});
        other.SubmitScore({"MoneyEarned", week}, name, score, nullptr);
        other.Update(0);
        score = score * 4 / 5;
    }
    return score;
}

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
