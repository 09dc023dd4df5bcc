// backup_box_behaviour.h -- the backup box enemy: destroyed, it releases one of the
// character's two powerups at random. Sits on the box's graphic, so it hears the kill before
// the match does.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "gameplay/common/event.h"

namespace Ombrel::Gameplay {

class Piece;

class BackupBoxBehaviour final : public engine::Component {
public:
    void Awake() override;

private:
    void HandleDamaged(Piece& piece);

    engine::Handle<Piece> _piece;
    Subscription _damaged;
};

}  // namespace Ombrel::Gameplay
