// Tweens: values over time, loops, sequences, punch/shake/jump, kill versus complete,
// targets that go away, unscaled time and waiting on a tween in a routine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// Drives tweens through a scene's frames in fixed steps and compares the results with values
// worked out by hand, so nothing depends on the wall clock. Fixture ties a scene to one float:
// FloatTo builds a tween that reads and writes that float, and Frames advances the scene. Tests
// that need transforms or several values use a Scene directly. Options are chained on as soon as a
// tween is made, before the first frame runs.
constexpr double kFrame = 0.1;
constexpr float kNear = 1e-4f;

struct Fixture {
    Scene scene;
    float value = 0.0f;
    Tween FloatTo(float end, float duration) {
        // Both lambdas hold this, so a Fixture must stay where it was built while its tweens run;
        // a copy or a move would leave them using the old object.
        return tween::To(
            scene, [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.AdvanceFrame(kFrame);
    }
};

TEST(Tween, MovesOverItsDurationWithItsEase) {
    Fixture f;
    bool done = false;
    // Linear is set explicitly so that progress equals elapsed time: 5 frames of 0.1 s are half of
    // 1 s, hence 5 of 10.
    Tween t = f.FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    f.Frames(5);
    EXPECT_NEAR(f.value, 5.0f, kNear);
    EXPECT_TRUE(t.IsActive());
    f.Frames(5);
    EXPECT_NEAR(f.value, 10.0f, kNear);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());

    Fixture g;
    // Half way in time gives 0.5 squared, 0.25, which a linear tween would miss.
    g.FloatTo(1.0f, 1.0f).SetEase(Ease::InQuad);
    g.Frames(5);
    EXPECT_NEAR(g.value, 0.25f, kNear);
}

TEST(Tween, DelayFromAndRelative) {
    Fixture f;
    f.value = 2.0f;
    // The first five frames only use up the delay. The next five are half of the tween: 2 + (4 -
    // 2) * 0.5 = 3.
    f.FloatTo(4.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    f.Frames(5);
    EXPECT_NEAR(f.value, 2.0f, kNear);
    f.Frames(5);
    EXPECT_NEAR(f.value, 3.0f, kNear);

    Fixture g;
    g.value = 1.0f;
    // From swaps the ends: the tween runs from the given 0 to the 1 the value held, so half way is
    // 0.5.
    g.FloatTo(0.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_NEAR(g.value, 0.0f, kNear);  // jumps to the given value at once
    g.Frames(5);
    EXPECT_NEAR(g.value, 0.5f, kNear);

    Fixture h;
    h.value = 3.0f;
    // Relative adds the given value to the start: 3 + 2 = 5, not 2.
    h.FloatTo(2.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    h.Frames(10);
    EXPECT_NEAR(h.value, 5.0f, kNear);
}

// A From scale on a scaled parent's child, delayed, alone or in a sequence: the child's own
// scale starts at the given value once (never that value twice over) and ends at its own.
TEST(Tween, FromOnTheScaleShortcutStartsAtTheGivenScaleOnce) {
    for (bool inSequence : {false, true}) {
        Fixture f;
        SceneObject& parent = f.scene.CreateObject("Parent");
        parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
        Transform& panel = f.scene.CreateObject("Panel", &parent.GetTransform()).GetTransform();
        // After the 0.2 s delay the scale goes from 0.6 to the panel's own 1. Five frames later it
        // is 0.6 + 0.4 * 0.5 = 0.8, and the last six frames run past the end at 1.2 s.
        Tween grow = tween::Scale(panel, 0.6f, 1.0f).SetEase(Ease::Linear).SetDelay(0.2f).From();
        if (inSequence)
            tween::NewSequence(f.scene).Append(grow);
        // Checked before any frame has run: the given scale must show at once and hold through the
        // delay, also when a sequence owns the tween.
        EXPECT_NEAR(panel.LocalScale().x, 0.6f, kNear) << inSequence;
        f.Frames(2);
        EXPECT_NEAR(panel.LocalScale().x, 0.6f, kNear) << inSequence;
        f.Frames(5);
        EXPECT_NEAR(panel.LocalScale().x, 0.8f, kNear) << inSequence;
        f.Frames(6);
        EXPECT_NEAR(panel.LocalScale().x, 1.0f, kNear) << inSequence;
        // The parent's 0.5 shows only in the lossy scale, 1 * 0.5; the local scale must not have
        // absorbed it.
        EXPECT_NEAR(panel.LossyScale().x, 0.5f, kNear) << inSequence;
    }
}

TEST(Tween, Loops) {
    struct Case {
        LoopType type;
        float atHalfOfSecondLoop;
        float atEnd;
    };
    // Restart and Yoyo both pass 0.5 half way through the second loop, one rising and one falling,
    // so only the end value tells them apart. Incremental starts its second loop at 1 and so reads
    // 1.5, then 2.
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 1.0f},
        {LoopType::Yoyo, 0.5f, 0.0f},
        {LoopType::Incremental, 1.5f, 2.0f},
    };
    for (const Case& c : cases) {
        Fixture f;
        Tween t = f.FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type);
        // Duration counts the loops unless it is passed false, which gives the length of one.
        EXPECT_NEAR(t.Duration(), 2.0f, kNear);
        EXPECT_NEAR(t.Duration(false), 1.0f, kNear);
        f.Frames(15);
        EXPECT_NEAR(f.value, c.atHalfOfSecondLoop, kNear) << static_cast<int>(c.type);
        f.Frames(5);
        EXPECT_NEAR(f.value, c.atEnd, kNear) << static_cast<int>(c.type);
        EXPECT_FALSE(t.IsActive());
    }
    Fixture yoyo;
    yoyo.FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(kInfiniteLoops, LoopType::Yoyo);
    // 1.3 s is 0.3 into the second, backward loop: 1 - 0.3 = 0.7. Ten more frames reach 2.3 s, 0.3
    // into a forward loop.
    yoyo.Frames(13);
    EXPECT_NEAR(yoyo.value, 0.7f, kNear);
    yoyo.Frames(10);
    EXPECT_NEAR(yoyo.value, 0.3f, kNear);
    EXPECT_EQ(tween::ActiveCount(yoyo.scene), 1);
}

TEST(Tween, SequenceAppendJoinAppend) {
    Scene scene;
    float a = 0, b = 0, c = 0;
    // The tweens keep references to the floats passed in, so a, b and c must stay alive for as
    // long as the scene advances.
    auto make = [&](float& v, float duration) {
        return tween::To(
                   scene, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration)
            .SetEase(Ease::Linear);
    };
    std::vector<std::string> order;
    Tween s = tween::NewSequence(scene);
    // Join starts b together with a, and Append puts c after both. The shorter b does not bring c
    // forward: c starts at 0.5 s and the whole lasts 1 s.
    s.Append(make(a, 0.5f).OnComplete([&] { order.push_back("A"); }))
        .Join(make(b, 0.3f).OnComplete([&] { order.push_back("B"); }))
        .Append(make(c, 0.5f).OnComplete([&] { order.push_back("C"); }))
        .OnComplete([&] { order.push_back("sequence"); });
    EXPECT_NEAR(s.Duration(), 1.0f, kNear);
    for (int i = 0; i < 2; ++i)
        scene.AdvanceFrame(kFrame);
    // At 0.2 s a has run 0.2 of 0.5 and b 0.2 of 0.3, while c has not started.
    EXPECT_NEAR(a, 0.4f, kNear);
    EXPECT_NEAR(b, 2.0f / 3.0f, kNear);
    EXPECT_NEAR(c, 0.0f, kNear);
    for (int i = 0; i < 5; ++i)
        scene.AdvanceFrame(kFrame);  // 0.7 s
    EXPECT_NEAR(a, 1.0f, kNear);
    EXPECT_NEAR(b, 1.0f, kNear);
    EXPECT_NEAR(c, 0.4f, kNear);
    for (int i = 0; i < 3; ++i)
        scene.AdvanceFrame(kFrame);
    EXPECT_NEAR(c, 1.0f, kNear);
    // b ends at 0.3 s and a at 0.5 s. c and the sequence both end at 1 s, where the child's
    // callback has to come before the sequence's own.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "C", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(Tween, SequenceStartsLaterChildrenFromTheValueLeftBeforeThem) {
    Fixture f;
    Tween s = tween::NewSequence(f.scene);
    // The callback runs at 0.7 s and lifts the value from 10 to 110, just before the second tween
    // begins. Had that tween taken its start when it was built, it would run from 0 to 0 and the
    // check at 0.8 s would fail.
    s.Append(f.FloatTo(10.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.2f)
        .AppendCallback([&] { f.value += 100.0f; })
        .Append(f.FloatTo(0.0f, 0.3f).SetEase(Ease::Linear));
    EXPECT_NEAR(s.Duration(), 1.0f, kNear);
    f.Frames(8);  // 0.8 s: the second tween has run 0.1 of 0.3 from 110
    EXPECT_NEAR(f.value, 110.0f * 2.0f / 3.0f, 1e-3f);
    f.Frames(2);
    EXPECT_NEAR(f.value, 0.0f, kNear);
}

TEST(Tween, PunchAndShakeEndWhereTheyBegan) {
    // A fixed seed makes the random numbers the same on each run, so the movement thresholds below
    // don't pass or fail by chance.
    Random::InitState(7);
    Scene scene;
    Transform& t = scene.CreateObject("t").GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 1, 1});
    Tween punch = tween::PunchScale(t, {0.5f, 0.5f, 0}, 0.5f, 10, 1.0f);
    Tween shake = tween::ShakePosition(t, 0.7f, 3.0f, 10, 90.0f, true);
    bool moved = false, scaled = false;
    // An oscillation can be near its rest value at any one sample, so the flags gather three of
    // them, at 0.07, 0.14 and 0.21 s.
    for (int i = 0; i < 3; ++i) {
        scene.AdvanceFrame(0.07);
        moved |= Vector3::Distance(t.LocalPosition(), {1, 2, 3}) > 0.1f;
        scaled |= std::fabs(t.LocalScale().x - 1.0f) > 0.05f;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(scaled);
    // Brings the time to 0.81 s, past the punch's 0.5 s and the shake's 0.7 s.
    for (int i = 0; i < 6; ++i)
        scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 3));
}

TEST(Tween, JumpArrivesAndRisesOnTheWay) {
    Scene scene;
    Transform& t = scene.CreateObject("t").GetTransform();
    // Start and end are the same point, so the only motion is the hop itself: one jump of height
    // 0.5, at its top half way through the 0.4 s.
    tween::LocalJump(t, {0, 0, 0}, 0.5f, 1, 0.4f).SetEase(Ease::Linear);
    t.SetLocalPosition({0, 0, 0});
    scene.AdvanceFrame(0.2);
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, kNear);
    scene.AdvanceFrame(0.2);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 0, 0));
}

TEST(Tween, KillVersusComplete) {
    Fixture f;
    int completions = 0;
    Tween killed = f.FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    f.Frames(3);
    // A plain Kill leaves the value where three frames put it, 3 of 10, and does not call
    // OnComplete.
    killed.Kill();
    EXPECT_NEAR(f.value, 3.0f, kNear);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(killed.IsActive());
    Tween completed = f.FloatTo(-5.0f, 1.0f).OnComplete([&] { ++completions; });
    f.Frames(1);
    // Complete jumps to the end value and calls OnComplete, here after only one of the ten frames.
    completed.Complete();
    EXPECT_EQ(f.value, -5.0f);
    EXPECT_EQ(completions, 1);
    completed.Complete();  // twice is nothing
    // Kill(true) on a tween that has already ended must not run its callback a second time.
    killed.Kill(true);
    EXPECT_EQ(completions, 1);
    f.Frames(5);
    EXPECT_EQ(f.value, -5.0f);
    Tween none;
    // A default Tween stands for no running tween; calls on it, chained ones included, have to be
    // accepted without effect.
    none.Kill();
    none.SetEase(Ease::InQuad).SetDelay(1);
    EXPECT_FALSE(none.IsActive());
}

TEST(Tween, KillAndCompleteByTarget) {
    Scene scene;
    Transform& a = scene.CreateObject("a").GetTransform();
    Transform& b = scene.CreateObject("b").GetTransform();
    tween::Move(a, {10, 0, 0}, 1.0f);
    tween::Scale(a, 2.0f, 1.0f);
    Tween other = tween::Move(b, {5, 0, 0}, 1.0f);
    scene.AdvanceFrame(kFrame);
    // The tweens are found by the address of their target, and the return value is how many were
    // ended: the move and the scale on a, but not the one on b.
    EXPECT_EQ(tween::Complete(&a), 2);
    EXPECT_EQ(a.Position(), Vector3(10, 0, 0));
    EXPECT_EQ(a.LocalScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tween::Kill(&b), 1);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(tween::Kill(&b), 0);
}

TEST(Tween, DestroyedTargetEndsQuietly) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    bool called = false;
    Tween t = tween::Move(o.GetTransform(), {10, 0, 0}, 1.0f).OnComplete([&] { called = true; });
    Tween s = tween::NewSequence(scene);
    SceneObject& p = scene.CreateObject("p");
    s.Append(tween::Scale(p.GetTransform(), 3.0f, 0.5f));
    scene.AdvanceFrame(kFrame);
    // Covers both ways of destroying a target, once under a tween of its own and once under a
    // child of a sequence.
    Destroy(&o);
    DestroyImmediate(&p);
    // With the first frame this makes 1.3 s, longer than either the move or the sequence, so
    // whatever is still active afterwards failed to end.
    for (int i = 0; i < 12; ++i)
        scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
    EXPECT_FALSE(s.IsActive());  // the sequence itself runs out
    EXPECT_EQ(tween::ActiveCount(scene), 0);
}

TEST(Tween, UnscaledRunsWhilePaused) {
    Fixture f;
    // With a time scale of 0 the scaled tween gets no time at all, while the unscaled one still
    // receives the full 0.1 s of each frame.
    f.scene.GetTime().SetTimeScale(0.0f);
    float real = 0;
    tween::To(
        f.scene, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    f.FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    f.Frames(5);
    EXPECT_NEAR(real, 0.5f, kNear);
    EXPECT_NEAR(f.value, 0.0f, kNear);
}

TEST(Tween, RotateFastTakesTheShortWay) {
    Scene scene;
    Transform& t = scene.CreateObject("t").GetTransform();
    t.SetLocalEulerAngles({0, 0, 350});
    tween::LocalRotate(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 5; ++i)
        scene.AdvanceFrame(kFrame);
    // From 350 to 10 the short way is 20 degrees forward, so half way is 360. The long way back
    // would pass 180.
    EXPECT_NEAR(t.LocalEulerAngles().z, 360.0f, 1e-3f);
}

// The parameters are taken by value because a coroutine keeps its own copies across a suspension;
// references could dangle by the time it resumes.
Routine AwaitTween(Tween t, std::shared_ptr<int> done) {
    co_await t.Completion();
    ++*done;
}

class Host : public Component {};

TEST(Tween, RoutineWaitsForATweensEnd) {
    Fixture f;
    auto done = std::make_shared<int>(0);
    Tween t = f.FloatTo(1.0f, 0.3f);
    f.scene.CreateObject("h").AddComponent<Host>().StartRoutine(AwaitTween(t, done));
    // Three frames cover the tween's 0.3 s, yet the routine is still waiting after them; it goes
    // on in the fourth.
    f.Frames(3);
    EXPECT_EQ(*done, 0);
    f.Frames(1);
    EXPECT_EQ(*done, 1);
}

TEST(Tween, SequenceMisuseIsReported) {
    Fixture f;
    LogCapture capture;
    Tween plain = f.FloatTo(1.0f, 1.0f);
    // First error: Append on a tween that is not a sequence.
    plain.Append(f.FloatTo(2.0f, 1.0f));
    Tween s = tween::NewSequence(f.scene);
    Tween child = f.FloatTo(3.0f, 1.0f);
    s.Append(child);
    // Second error: the child already belongs to s. The Append to s just before is valid and must
    // add nothing to the count.
    tween::NewSequence(f.scene).Append(child);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    // Zero loops is the third error.
    Tween bad = f.FloatTo(1.0f, 1.0f).SetLoops(0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
}

}  // namespace
}  // namespace engine
