// column_shot.h -- the shooter under one column of the board, armed with the fixture's first
// gun: a shot straight up that column meets whatever stands in it.
#pragma once

#include "engine/scene/transform.h"
#include "gameplay/shooting/player.h"
#include "tests/gameplay/support/match_fixture.h"

namespace Ombrel::Gameplay::Testing {

// Returns the x to aim at (straight up).
inline float ArmUnderColumn(MatchFixture& m, int column) {
    const engine::Vector2 cell = m.GetBoard().GetTilePosition(0, column);
    Player& p = m.GetPlayer();
    const engine::Vector3 at = p.GetTransform().Position();
    p.GetTransform().SetPosition({cell.x, at.y, at.z});
    p.InitializeGun(m.config.Guns[0], 0, 0, {}, false);
    p.SetEnabled(true);
    m.Step();
    return cell.x;
}

}  // namespace Ombrel::Gameplay::Testing
