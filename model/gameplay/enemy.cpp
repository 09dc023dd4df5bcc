// enemy.cpp -- enemy health by stage.
#include "model/gameplay/enemy.h"

#include "model/gameplay/rules.h"

namespace Ombrel::Model::Gameplay {

int Enemy::GetHealth(int stage) const {
    return Ombrel::Gameplay::Rules::MonsterHealth(baseHealth.Value(), stageMultiplier.Value(),
                                                  stage);
}

}  // namespace Ombrel::Model::Gameplay
