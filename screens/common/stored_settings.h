// stored_settings.h -- the engine's stored key-value settings the screens write ("LAST_BOOSTER"):
// the process-wide file unless the machine's data holds a StoredSettings (tests).
#pragma once

#include <memory>
#include <string_view>

#include "engine/settings/settings.h"
#include "framework/msm/state_behavior_parent.h"

namespace Ombrel::Controllers {

class StoredSettings {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.StoredSettings";

    std::shared_ptr<engine::Settings> settings;

    static engine::Settings& Of(Util::ModularStateMachine::StateBehaviorParent& behaviour) {
        if (behaviour.Has<StoredSettings>())
            if (auto shared = behaviour.Get<StoredSettings>(); shared && shared->settings)
                return *shared->settings;
        return engine::Settings::Shared();
    }
};

}  // namespace Ombrel::Controllers
