// The small animator: state lengths, chained states, one-shot effects hiding when done.
#include <gtest/gtest.h>

#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "gameplay/common/sprite_animator.h"

namespace Ombrel::Gameplay {
namespace {

TEST(SpriteAnimator, OneShotStatesChainOrHideWhenTheyEnd) {
    engine::Scene scene;
    engine::VirtualClock clock;
    engine::FrameLoop loop(scene, clock);
    auto& obj = scene.CreateObject("Fx");
    auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
    auto& animator = obj.AddComponent<SpriteAnimator>();
    animator.target = engine::Handle<engine::SpriteRenderer>(&renderer);
    animator.AddState({"Idle", {}, 1.0f, true, {}, 0.0f});
    animator.AddState({"Hit", {}, 1.0f, false, "Idle", 0.3f});
    SpriteAnimator::State play{"Play", {}, 15.0f, false, {}, 4.0f / 15.0f};
    play.hideWhenDone = true;
    animator.AddState(play);
    EXPECT_EQ(animator.CurrentState(), "Idle");  // the first state plays from the start

    animator.Play("Hit");
    EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.3f);
    loop.StepSeconds(0.25, 1.0 / 60.0);
    EXPECT_EQ(animator.CurrentState(), "Hit");
    loop.StepSeconds(0.1, 1.0 / 60.0);
    EXPECT_EQ(animator.CurrentState(), "Idle");

    animator.Play("Play");
    EXPECT_TRUE(renderer.visible);
    loop.StepSeconds(0.3, 1.0 / 60.0);
    EXPECT_FALSE(renderer.visible);
    animator.Play("Play");  // a pooled effect played again shows again
    EXPECT_TRUE(renderer.visible);
    animator.Play("Unknown");
    EXPECT_EQ(animator.CurrentState(), "Play");
}

}  // namespace
}  // namespace Ombrel::Gameplay
