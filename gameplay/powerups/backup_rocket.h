// backup_rocket.h -- a rocket flying straight up its column: it hits the first piece it meets
// and is gone, or leaves the board above it. The match removes rockets still flying when it
// advances.
#pragma once

#include "engine/physics/contact_receiver.h"
#include "engine/scene/component.h"
#include "gameplay/common/event.h"

namespace Ombrel::Gameplay {

class BackupRocket final : public engine::Component, public engine::physics::ContactReceiver {
public:
    static constexpr float MAX_LOCAL_HEIGHT = 7.0f;  // above the board, under the controller

    float Speed = 14.0f;  // world units per second
    Event<> OnDestroyed;  // raised once, before the rocket goes

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(const engine::physics::Collision& c) override;

private:
    void Explode();

    Subscription _advance;
    bool _gone = false;
};

}  // namespace Ombrel::Gameplay
