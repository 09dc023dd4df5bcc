// backup_mine.cpp -- the mine going off.
#include "gameplay/powerups/backup_mine.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "gameplay/common/effect_playback.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/powerups/launched_damage.h"
#include "gameplay/powerups/piece_of.h"
#include "gameplay/powerups/powerup_damage.h"

namespace Ombrel::Gameplay {

// Sets the mine off under the first living piece: damage first, then the explosion effect, then
// removal of the mine's own object.
void BackupMine::OnTriggerEnter(const engine::physics::Collision& c) {
    if (_spent)
        return;
    Piece* piece = PieceOf(c);
    if (!piece || !piece->IsAlive())  // a dying piece does not set it off
        return;
    // Set ahead of the damage, so a second contact with this mine returns at the top.
    _spent = true;
    DealPowerupDamage(*piece, DamageFor(*piece, LaunchedDamages::MINE));
    if (!explosionGfx.empty()) {
        engine::SceneObject& fx = ObjectTemplates::Of(GetScene()).Instantiate(explosionGfx);
        fx.GetTransform().SetPosition(GetTransform().Position());
        const float length = PlayEffect(fx);
        // The effect has its own timed removal, so it can outlast the mine.
        engine::Destroy(&fx, std::max(length, 0.05f));
    }
    engine::Destroy(&GetObject());
}

}  // namespace Ombrel::Gameplay
