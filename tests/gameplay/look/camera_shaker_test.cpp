// Camera shakes from the match's feedback: they move the camera and always settle it back,
// without touching the game's random sequence.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/look/camera_shaker.h"
#include "tests/gameplay/support/match_fixture.h"

namespace Ombrel::Gameplay {
namespace {

// Plays two overlapping shakes through MatchFeedback and checks that the camera moves, then
// returns exactly to its resting place with no shake left active and the random state unchanged.
TEST(CameraShaker, OverlappingShakesSettleTheCameraWhereItWas) {
    Testing::MatchFixture m;
    auto* camera = m.board.camera.Get();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 rest = camera->GetTransform().Position();
    auto shot = std::make_shared<Model::Gameplay::ShakePreset>();
    shot->duration = 0.3f;
    shot->strength = 0.25f;
    auto hit = std::make_shared<Model::Gameplay::ShakePreset>();
    hit->duration = 0.1f;
    hit->strength = 0.1f;

    const auto before = engine::Random::GetState();
    MatchFeedback::Of(m.scene).PlayShake(shot);
    m.Step(3);
    // Starts while the longer shake is still running, so the shorter one ends first and must not
    // take a displaced camera for its resting place.
    MatchFeedback::Of(m.scene).PlayShake(hit);
    m.Step(2);
    const engine::Vector3 during = camera->GetTransform().Position();
    EXPECT_GT(engine::Vector3::Distance(during, rest), 0.001f);
    m.StepSeconds(0.5);
    // Compared exactly, not within a tolerance: any leftover offset would add up over a match.
    EXPECT_EQ(camera->GetTransform().Position(), rest);
    EXPECT_EQ(camera->GetObject().GetComponent<CameraShaker>()->ActiveCount(), 0);
    EXPECT_EQ(engine::Random::GetState(), before);
}

}  // namespace
}  // namespace Ombrel::Gameplay
