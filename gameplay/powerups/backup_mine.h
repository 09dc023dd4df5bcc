// backup_mine.h -- a mine on a cell: the first piece on it takes the mine damage and the mine
// goes off. Mines in empty cells wait for a piece to step onto them.
#pragma once

#include <string>

#include "engine/physics/contact_receiver.h"
#include "engine/scene/component.h"

namespace Ombrel::Gameplay {

class BackupMine final : public engine::Component, public engine::physics::ContactReceiver {
public:
    std::string explosionGfx = "fx_explosion";

    void OnTriggerEnter(const engine::physics::Collision& c) override;

private:
    bool _spent = false;
};

}  // namespace Ombrel::Gameplay
