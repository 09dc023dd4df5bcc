// powerup_look.h -- the look and sound of the powerups: the rockets with their trails, the
// bomber's pass and its bombs, frost and its shatter, mines, laser robots, poison blobs, and
// the backup box's behaviour on its graphic. Registered after the match's own templates.
#pragma once

#include "engine/scene/scene.h"

namespace Ombrel::Gameplay {

class GameController;

// Templates of the powerups on `scene`, and the controller's powerup executor.
void InstallPowerups(engine::Scene& scene, GameController& controller);

}  // namespace Ombrel::Gameplay
