// wall_controller.cpp -- bullets entering the bottom boundary.
#include "gameplay/shooting/wall_controller.h"

#include "engine/scene/scene_object.h"
#include "gameplay/shooting/bullet.h"

namespace Ombrel::Gameplay {

// Reports a bullet once per stay in the bottom boundary, however many sections it overlaps.
// WallSection forwards trigger entries and exits here, and _inside counts the sections each
// collider is in. Entering A reports it with a count of 1, entering B makes 2, leaving A makes 1,
// and leaving B removes it, so a later entry is reported again.
void WallController::CheckTrigger(engine::physics::Collider* collider) {
    if (!collider)
        return;
    Bullet* bullet = collider->GetObject().GetComponent<Bullet>();
    if (!bullet)
        return;
    // Drops entries whose collider was destroyed while inside.
    std::erase_if(_inside, [](const Inside& i) { return !i.collider.Get(); });
    for (Inside& i : _inside) {
        if (i.collider.Get() == collider) {
            i.sections += 1;
            return;
        }
    }
    _inside.push_back({engine::Handle<engine::physics::Collider>(collider), 1});
    OnBulletTouchedWall.Invoke(*bullet);
}

// An exit for a collider that isn't tracked, such as one without a bullet, changes nothing.
void WallController::CheckTriggerExit(engine::physics::Collider* collider) {
    for (auto it = _inside.begin(); it != _inside.end(); ++it) {
        if (it->collider.Get() == collider) {
            if (--it->sections <= 0)
                _inside.erase(it);
            return;
        }
    }
}

void WallSection::Start() {
    _wallController = engine::Handle<WallController>(GetObject().GetComponentInParent<WallController>());
}

void WallSection::OnTriggerEnter(const engine::physics::Collision& collision) {
    // Looks the controller up again if Start has not found it yet.
    if (!_wallController.Get())
        Start();
    if (WallController* controller = _wallController.Get())
        controller->CheckTrigger(collision.otherCollider);
}

void WallSection::OnTriggerExit(const engine::physics::Collision& collision) {
    if (WallController* controller = _wallController.Get())
        controller->CheckTriggerExit(collision.otherCollider);
}

}  // namespace Ombrel::Gameplay
