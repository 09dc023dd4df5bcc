#include "gameplay/match/auto_finger.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/shooting/player.h"

namespace Ombrel::Gameplay {

namespace {
constexpr float kAimDistance = 3.0f;  // how far above the muzzle the finger presses
}

void AutoFinger::Play(Player& player, float now, float holdSeconds) {
    const engine::Vector3 p = player.GetTransform().Position();
    if (_pressedAt < 0.0f) {
        _pressedAt = now;
        const AutoAim::Choice c = _aim.Choose(player);
        _point = {p.x + c.direction.x * kAimDistance, p.y + c.direction.y * kAimDistance};
        player.UpdateInputWorld(true, true, false, _point);
        return;
    }
    if (now - _pressedAt < holdSeconds) {
        player.UpdateInputWorld(false, true, false, _point);
        return;
    }
    _pressedAt = -1.0f;
    player.UpdateInputWorld(false, false, true, _point);
    // A release the shooter refused (too close under it) still fires straight up.
    if (!player.IsShooting())
        player.ShootAt({p.x, p.y + kAimDistance});
}

}  // namespace Ombrel::Gameplay
