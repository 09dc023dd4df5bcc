// wall_controller.cpp -- bullets entering the bottom boundary.
#include "gameplay/shooting/wall_controller.h"

#include "engine/scene/scene_object.h"
#include "gameplay/shooting/bullet.h"

namespace Ombrel::Gameplay {

void WallController::CheckTrigger(engine::physics::Collider* collider) {
    if (!collider)
        return;
    if (Bullet* bullet = collider->GetObject().GetComponent<Bullet>())
        OnBulletTouchedWall.Invoke(*bullet);
}

void WallSection::Start() {
    _wallController = engine::Handle<WallController>(GetObject().GetComponentInParent<WallController>());
}

void WallSection::OnTriggerEnter(const engine::physics::Collision& collision) {
    if (!_wallController.Get())
        Start();
    if (WallController* controller = _wallController.Get())
        controller->CheckTrigger(collision.otherCollider);
}

}  // namespace Ombrel::Gameplay
