// shooting_finished_msg.h -- sent through the Messager each time a turn's shooting is over.
#pragma once

namespace Ombrel::Gameplay {

struct ShootingFinishedMsg {};

}  // namespace Ombrel::Gameplay
