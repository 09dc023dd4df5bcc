// victory_screen_behaviour.h -- the won stage turned into saved progress in one Enter
// (next stage, level reward, a won gun equipped, coins and orbs credited, saved), the
// victory pose and jingle, and the offer to collect more against a rewarded advert.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/gameplay/stage_results.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/victory/victory_view.h"

namespace Ombrel::Controllers::MainMachine {

struct AdAvailableMsg;
struct RewardedAdClosedMsg;

class VictoryScreenBehaviour final
    : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.VictoryScreenBehaviour";
    // The wave argument of the double-reward events, which the results do not keep.
    static constexpr int kRewardedStartWave = 20;
    static constexpr int kRewardedSuccessWave = 11;

    void Enter() override;
    void Exit() override;

private:
    void AdAvailable(const AdAvailableMsg& m);
    void ShowRewardedAd();
    void AdClosed(const RewardedAdClosedMsg& m);
    void OnPressCollect();
    void ShowInterstitialAd();
    void ShowCharacterPose();
    void ShowLevelReward(const std::string& icon, const std::string& message);

    engine::Handle<UI::VictoryView> _view;
    std::shared_ptr<Model::Gameplay::StageResults> _results;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    Model::SaveFile::GameProgress* _gameProgress = nullptr;
    bool _leaving = false;
};

}  // namespace Ombrel::Controllers::MainMachine
