// wall_clock.h -- the local date and time the screens go by (cool-downs, boosters, the daily
// streak). The system's clock unless the machine's data holds a WallClock (tests, demos).
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/msm/state_behavior_parent.h"
#include "model/progress/date_time.h"

namespace Ombrel::Controllers {

class WallClock {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.WallClock";

    // Empty: the system's local time.
    std::function<Model::SaveFile::DateTime()> now;

    Model::SaveFile::DateTime Now() const { return now ? now() : Model::SaveFile::DateTime::Now(); }

    // The machine's clock, or the system's.
    static WallClock Of(Util::ModularStateMachine::StateBehaviorParent& behaviour) {
        if (behaviour.Has<WallClock>())
            if (auto shared = behaviour.Get<WallClock>())
                return *shared;
        return {};
    }
};

}  // namespace Ombrel::Controllers
