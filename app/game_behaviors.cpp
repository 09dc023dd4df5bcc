// game_behaviors.cpp -- each module adds its behaviours here as it lands, one
// Provide per type; MainMachineMsm puts them where the table lists them.
#include "app/game_behaviors.h"

namespace Ombrel::App {

Controllers::MainMachine::MainStateBehaviors GameBehaviors() {
    Controllers::MainMachine::MainStateBehaviors behaviors;
    // behaviors.Provide<Screens::SplashBehaviour>().Provide<Screens::LoadingBehaviour>();
    return behaviors;
}

void RegisterGameViews(engine::TemplateRegistry& views) {
    // views.Register("PlayView", Screens::BuildPlayView);
    (void)views;
}

}  // namespace Ombrel::App
