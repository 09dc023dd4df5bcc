// failed_behaviour.h -- the failure screen over the still-living match: the stage's
// coins, a revive and a doubled collection against rewarded adverts, or a plain collect.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "gameplay/match/game_controller.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/stage_results.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/playing/play_view.h"
#include "screens/victory/fail_view.h"

namespace Ombrel::Controllers::MainMachine {

// Declared only, since the handlers below take them by reference; the source file includes the
// full definitions.
struct AdAvailableMsg;
struct RewardedAdClosedMsg;

// One visit runs from Enter to a single way out: a plain collect, or one advert followed by its
// closing handler. The members are filled in Enter and released in Exit, so the other methods are
// valid only in between.
class FailedBehaviour final : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.FailedBehaviour";

    void Enter() override;
    void Exit() override;

private:
    void AdAvailable(const AdAvailableMsg& m);
    void RetryWave();
    void AdClosed(const RewardedAdClosedMsg& m);
    void DoubleCollect();
    void AdClosedDoubleReward(const RewardedAdClosedMsg& m);
    void Collect();
    bool ShowingAdvert();
    Gameplay::GameController* Controller() const;

    engine::Handle<UI::FailView> _view;
    std::shared_ptr<Model::Gameplay::StageResults> _results;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    // May be null; the advert offers then stay hidden and their click handlers return at once.
    std::shared_ptr<const Model::GameConfig> _config;
    engine::Handle<UI::PlayView> _playView;
    // Read by AdAvailable, where true rules out the revive whatever the revive count.
    bool _killedByBoss = false;
    // Latches on the first choice and is cleared only by the next Enter.
    bool _leaving = false;
};

}  // namespace Ombrel::Controllers::MainMachine
