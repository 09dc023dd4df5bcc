// character.h -- a playable character: its look, its two powerups and its in-match messages.
#pragma once

#include <string>

#include "model/gameplay/asset.h"
#include "model/gameplay/powerup_action.h"

namespace Ombrel::Model::Gameplay {

struct Character {
    struct Powerup {
        std::string sprite;  // icon of the powerup's button
        Asset<PowerupsActions::PowerupAction> action;
    };

    std::string name;  // asset name, the character's id ("Dash", "Kripp", "Trix")
    std::string localizableName;
    std::string localizableDescription;
    std::string uiTemplate;
    std::string ingameTemplate;  // animator states "Idle", "Shooting", "Moving"
    std::string gameBackground;
    std::string menuBackground;
    Powerup powerup1;  // the rockets slot of the HUD
    Powerup powerup2;  // the bomber slot of the HUD
    std::string messageDanger;
    std::string messageLinesCleared;
    std::string messageBossArrived;
};

}  // namespace Ombrel::Model::Gameplay
