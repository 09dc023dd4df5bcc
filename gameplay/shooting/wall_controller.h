// wall_controller.h -- the bottom boundary: its trigger sections report every bullet entering
// them. Whether a bullet is coming back (falling) is the match's call.
#pragma once

#include "engine/physics/rigid_body.h"  // collider.h needs it complete
#include "engine/physics/collider.h"
#include "engine/physics/contact_receiver.h"
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "gameplay/common/event.h"

namespace Ombrel::Gameplay {

class Bullet;

class WallController final : public engine::Component {
public:
    // The bullet reference is valid during the call only.
    Event<Bullet&> OnBulletTouchedWall;

    // Raises OnBulletTouchedWall when the collider's object carries a bullet. A bullet
    // straddling two sections is reported once: only its first entry into the boundary counts.
    void CheckTrigger(engine::physics::Collider* collider);
    // A collider left a section.
    void CheckTriggerExit(engine::physics::Collider* collider);

private:
    struct Inside {
        engine::Handle<engine::physics::Collider> collider;
        int sections = 0;
    };
    std::vector<Inside> _inside;
};

// One trigger collider of the bottom boundary.
class WallSection final : public engine::Component, public engine::physics::ContactReceiver {
public:
    void Start() override;
    void OnTriggerEnter(const engine::physics::Collision& collision) override;
    void OnTriggerExit(const engine::physics::Collision& collision) override;

private:
    engine::Handle<WallController> _wallController;
};

}  // namespace Ombrel::Gameplay
