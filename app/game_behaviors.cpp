// game_behaviors.cpp -- each module adds its behaviours here as it lands, one
// Provide per type; MainMachineMsm puts them where the table lists them.
#include "app/game_behaviors.h"

#include "screens/upgrade/upgrade_screen_behaviour.h"
#include "screens/upgrade/upgrade_view_builder.h"

namespace Ombrel::App {

Controllers::MainMachine::MainStateBehaviors GameBehaviors() {
    Controllers::MainMachine::MainStateBehaviors behaviors;
    // behaviors.Provide<Screens::SplashBehaviour>().Provide<Screens::LoadingBehaviour>();
    behaviors.Provide<Controllers::MainMachine::UpgradeScreenBehaviour>();
    return behaviors;
}

void RegisterGameViews(engine::TemplateRegistry& views) {
    // views.Register("PlayView", Screens::BuildPlayView);
    views.Register("UpgradeView", UI::BuildUpgradeView);
}

}  // namespace Ombrel::App
