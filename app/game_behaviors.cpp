// game_behaviors.cpp -- each module adds its behaviours here as it lands, one
// Provide per type; MainMachineMsm puts them where the table lists them.
#include "app/game_behaviors.h"

#include "engine/scene/scene_object.h"
#include "monetisation/ads/ad_monitor_behaviour.h"
#include "screens/victory/fail_view.h"
#include "screens/victory/failed_behaviour.h"
#include "screens/victory/result_view_builders.h"
#include "screens/victory/victory_screen_behaviour.h"
#include "screens/victory/victory_view.h"

namespace Ombrel::App {

Controllers::MainMachine::MainStateBehaviors GameBehaviors() {
    Controllers::MainMachine::MainStateBehaviors behaviors;
    // behaviors.Provide<Screens::SplashBehaviour>().Provide<Screens::LoadingBehaviour>();
    behaviors.Provide<Controllers::MainMachine::AdMonitorBehaviour>()
        .Provide<Controllers::MainMachine::VictoryScreenBehaviour>()
        .Provide<Controllers::MainMachine::FailedBehaviour>();
    return behaviors;
}

void RegisterGameViews(engine::TemplateRegistry& views) {
    // views.Register("PlayView", Screens::BuildPlayView);
    views.Register("VictoryView", [](engine::SceneObject& root) {
        root.AddComponent<UI::VictoryView>();
        UI::BuildVictoryView(root);
    });
    views.Register("FailView", [](engine::SceneObject& root) {
        root.AddComponent<UI::FailView>();
        UI::BuildFailView(root);
    });
}

}  // namespace Ombrel::App
