// tutorial_names.h -- the tutorials' analytics names and reported steps.
#pragma once

namespace Ombrel::Controllers::MainMachine {

// The values, not the constants' names, reach analytics and the slot, and some differ:
// LOSE_CONDITION is sent as "loss_condition". Changing one splits its reports in two.
struct TutAnalyticTypes {
    static constexpr const char* FIRST_APP_OPENING = "first_app_opening";
    static constexpr const char* LOSE_CONDITION = "loss_condition";
    static constexpr const char* UPGRADE_SCREEN = "upgrade_screen";
    static constexpr const char* UPGRADE_SCREEN2 = "upgrade_screen2";
    static constexpr const char* WALL_UPGRADE = "health_upgrade";
    static constexpr const char* FASTER_BALLS = "faster_balls";
    static constexpr const char* BACKUP = "backup";
    static constexpr const char* SHIELD = "shield";
};

// A quit reports the last step set. StartTutorial begins with its own literal equal to POPUP_1, so
// change both together.
struct TutorialSteps {
    static constexpr const char* POPUP_1 = "popup_1";
    static constexpr const char* POPUP_2 = "popup_2";
    static constexpr const char* POPUP_3 = "popup_3";
};

}  // namespace Ombrel::Controllers::MainMachine
