// The small animator: state lengths, chained states, one-shot effects hiding when done.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "gameplay/common/sprite_animator.h"

namespace Ombrel::Gameplay {
namespace {

// Follows SpriteAnimator through its states as a frame loop steps the virtual clock. AddState
// registers the states, Play switches between them by name, and the end of a one-shot state either
// moves on to the state it names or hides the renderer. The renderer must be set as the animator's
// target, since that is where frames and visibility appear.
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
    // Hit lasts 0.3 s: it is still playing at 0.25 s and has passed on to Idle by 0.35 s.
    loop.StepSeconds(0.25, 1.0 / 60.0);
    EXPECT_EQ(animator.CurrentState(), "Hit");
    loop.StepSeconds(0.1, 1.0 / 60.0);
    EXPECT_EQ(animator.CurrentState(), "Idle");

    animator.Play("Play");
    EXPECT_TRUE(renderer.visible);
    // The effect lasts 4 / 15, about 0.27 s, so 0.3 s is enough to end and hide it.
    loop.StepSeconds(0.3, 1.0 / 60.0);
    EXPECT_FALSE(renderer.visible);
    animator.Play("Play");  // a pooled effect played again shows again
    EXPECT_TRUE(renderer.visible);
    // An unknown name is ignored and leaves the current state in place.
    animator.Play("Unknown");
    EXPECT_EQ(animator.CurrentState(), "Play");
}

// The playing state is kept across states added later (the list grows under it), and its
// frames follow game time.
TEST(SpriteAnimator, StatesAddedWhilePlayingLeaveThePlayingOneShowing) {
    engine::Scene scene;
    engine::VirtualClock clock;
    engine::FrameLoop loop(scene, clock);
    auto& obj = scene.CreateObject("Walker");
    auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
    auto& animator = obj.AddComponent<SpriteAnimator>();
    animator.target = engine::Handle<engine::SpriteRenderer>(&renderer);
    const auto a = std::make_shared<engine::Sprite>();
    const auto b = std::make_shared<engine::Sprite>();
    animator.AddState({"Idle", {}, 1.0f, true, {}, 0.0f});
    animator.AddState({"Walk", {a, b}, 2.0f, true, {}, 0.0f});
    animator.Play("Walk");
    for (int i = 0; i < 64; ++i)
        animator.AddState({"Extra" + std::to_string(i), {}, 1.0f, true, {}, 0.0f});
    EXPECT_EQ(renderer.sprite, a);
    // At 2 frames a second each sprite shows for 0.5 s, so 0.6 s falls on b. The next wait reaches
    // 1.1 s, past the 1.0 s loop, and is back on a.
    loop.StepSeconds(0.6, 1.0 / 60.0);
    EXPECT_EQ(renderer.sprite, b);
    loop.StepSeconds(0.5, 1.0 / 60.0);
    EXPECT_EQ(renderer.sprite, a);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 1.0f);
}

}  // namespace
}  // namespace Ombrel::Gameplay
