// leaderboards_screen_behaviour.h -- the weekly boards screen, opened from the hub: one board
// at a time with paging, the player's own place, and the user-name popup while the player has
// no name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/subscription.h"
#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/leaderboard/leaderboard_type.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/leaderboards/leaderboard_handler.h"
#include "screens/leaderboards/leaderboards_view.h"

namespace Ombrel::Controllers::MainMachine {

class LeaderboardsScreenBehaviour final
    : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.LeaderboardsScreenBehaviour";

    void Enter() override;
    void Update() override;
    void Exit() override;

    void LeftLeaderboard();
    void RightLeaderboard();
    // Takes the popup's text as the user name when the rules allow it.
    void SetUserName();
    void UpdateLeaderboard();
    Model::Leaderboard::LeaderboardType Shown() const { return _type; }

private:
    void UpdateWeekEnds();

    engine::Handle<UI::LeaderboardsView> _view;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    std::shared_ptr<Model::Leaderboard::LeaderboardHandler> _leaderboard;
    Model::Leaderboard::LeaderboardType _type = Model::Leaderboard::LeaderboardType::MoneyEarned;
    engine::Subscription _changed;
    std::string _weekEnds;
};

}  // namespace Ombrel::Controllers::MainMachine
