// game_behaviors.h -- the one place where the game's modules hand their behaviours
// to the main state table.
#pragma once

#include "framework/app/main_state_behaviors.h"

namespace Ombrel::App {

// Every behaviour of the main state table that the game has.
Controllers::MainMachine::MainStateBehaviors GameBehaviors();

}  // namespace Ombrel::App
