// game_behaviors.h -- the one place where the game's modules hand their behaviours
// to the main state table and their view templates to the view loading.
#pragma once

#include <filesystem>

#include "app/shell/main_state_behaviors.h"
#include "engine/scene/templates.h"
#include "framework/app/view_motion.h"

namespace Ombrel::App {

// Every behaviour of the main state table that the game has.
Controllers::MainMachine::MainStateBehaviors GameBehaviors();

// Registers every view template under its resource name ("PlayView", "IAPView", ...).
void RegisterGameViews(engine::TemplateRegistry& views);

// The views' intros and outros from "<assets>/ui_animations", read once here.
UI::ViewMotion::Source GameViewAnimations(const std::filesystem::path& assetsFolder);

}  // namespace Ombrel::App
