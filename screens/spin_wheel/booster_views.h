// booster_views.h -- the spin wheel screen and the prize screen over it.
#pragma once

#include <string_view>

#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"
#include "screens/spin_wheel/spin_wheel.h"

namespace Ombrel::UI {

class BoosterView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.BoosterView";

    engine::Handle<engine::ui::Button> CloseButton;
    engine::Handle<engine::ui::Button> SpinButton;
    engine::Handle<engine::ui::Text> SpinButtonText;
    engine::Handle<SpinWheel> Wheel;
    engine::Handle<engine::SceneObject> NextSpinTimer;
    engine::Handle<engine::ui::Text> NextSpinTimerText;
    engine::Handle<engine::ui::Button> ExitButton;
};

class BoosterRewardsView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.BoosterRewardsView";

    engine::Handle<engine::ui::Button> CollectButton;
    engine::Handle<engine::ui::Button> MoreBoostersButton;
    engine::Handle<engine::ui::Image> BoosterIcon;
    engine::Handle<engine::ui::Text> BoosterDescription;
    // The burst behind the prize; it turns slowly while the prize shows.
    engine::Handle<engine::ui::Image> Burst;
};

// Fill waking copies of the two views.
void BuildBoosterView(engine::SceneObject& root);
void BuildBoosterRewardsView(engine::SceneObject& root);

}  // namespace Ombrel::UI
