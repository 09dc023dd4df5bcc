// boosters_behaviour.h -- the active timed boosters during a match: an icon each in the
// display, its ring closing as the time runs out, and the expired ones taken out (effect
// un-applied, record removed, one save) on entry, before the first shot, and every frame.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/progress/persistent_data.h"
#include "model/progress/timed_booster.h"
#include "presentation/hud/booster_ui_elem.h"
#include "screens/common/wall_clock.h"
#include "screens/playing/play_view.h"

namespace Ombrel::Controllers::MainMachine {

class BoostersBehaviour final : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.BoostersBehaviour";

    void Enter() override;
    void Update() override;

    // The boosters shown, in display order.
    const std::vector<Model::SaveFile::TimedBooster>& Shown() const { return _boosters; }

private:
    void UpdateRings();
    void CheckExpiry();
    float Fraction(const Model::SaveFile::TimedBooster& booster) const;

    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    engine::Handle<UI::PlayView> _view;
    std::vector<engine::Handle<UI::BoosterUIElem>> _boosterElems;
    std::vector<Model::SaveFile::TimedBooster> _boosters;
    WallClock _clock;
};

}  // namespace Ombrel::Controllers::MainMachine
