// backup_laser.h -- one beam of the robot lasers: every piece entering it takes the laser
// damage, once per entry. The template moves the beams; this only hurts.
#pragma once

#include "engine/physics/contact_receiver.h"
#include "engine/scene/component.h"

namespace Ombrel::Gameplay {

class BackupLaser final : public engine::Component, public engine::physics::ContactReceiver {
public:
    void OnTriggerEnter(const engine::physics::Collision& c) override;
};

}  // namespace Ombrel::Gameplay
