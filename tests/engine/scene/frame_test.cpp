// The frame: time accounting, fixed steps, system hooks and the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Drives scenes with frames of chosen length, through FrameLoop with a VirtualClock or by
// AdvanceFrame, so results do not depend on the machine's speed. The tests cover the time values,
// the order of systems and component passes within a frame, and the lifetime of registrations and
// extensions.
TEST(Frame, TimeScaledUnscaledAndFixedSteps) {
    Scene scene;
    VirtualClock clock;
    FrameLoop loop(scene, clock);
    Time& time = scene.GetTime();
    loop.StepFrames(10, 0.1);
    EXPECT_NEAR(time.ScaledTime(), 1.0f, 1e-5f);
    EXPECT_EQ(time.FrameCount(), 10);
    // One second gives 50 fixed steps, so a step is 0.02 s. At half scale the next second adds
    // only 0.5 s of game time and 25 steps, making 75.
    EXPECT_EQ(time.FixedStepCount(), 50);
    time.SetTimeScale(0.5f);
    loop.StepFrames(10, 0.1);
    EXPECT_NEAR(time.ScaledTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(time.UnscaledTime(), 2.0f, 1e-5f);
    EXPECT_NEAR(time.DeltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 0.1f, 1e-6f);
    EXPECT_EQ(time.FixedStepCount(), 75);
    // At scale 0 game time and fixed steps stand still while real time runs on to 3 s.
    time.SetTimeScale(0.0f);
    loop.StepFrames(10, 0.1);
    EXPECT_NEAR(time.ScaledTime(), 1.5f, 1e-5f);
    EXPECT_EQ(time.FixedStepCount(), 75);
    EXPECT_NEAR(time.RealtimeSinceStartup(), 3.0f, 1e-5f);
    // A stall counts as the maximum frame time in game time.
    time.SetTimeScale(1.0f);
    loop.StepFrame(5.0);
    EXPECT_NEAR(time.DeltaTime(), time.MaximumDeltaTime(), 1e-6f);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 5.0f, 1e-6f);
}

class Probe : public Component {
public:
    // Has to be set before the first frame, since each callback writes through it.
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override {
        EXPECT_NEAR(GetTime().DeltaTime(), GetTime().FixedDeltaTime(), 1e-7f);
        log->push_back("FixedUpdate");
    }
    void Update() override { log->push_back("Update"); }
    void PostUpdate() override { log->push_back("PostUpdate"); }
};

TEST(Frame, SystemsRunAtTheirPhasesInOrder) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    scene.GetTime().SetFixedDeltaTime(0.1f);
    scene.CreateObject("p").AddComponent<Probe>().log = &log;
    auto add = [&](FramePhase phase, int order, std::string name) {
        return scene.AddSystem(phase, order, name, [&log, name] { log.push_back(name); });
    };
    // The systems are added out of running order, so the log shows that phase comes first and then
    // the order number: -5 runs before the tweens in the same phase.
    SystemRegistration r1 = add(FramePhase::AfterPostUpdate, system_order::kRender, "render");
    SystemRegistration r2 = add(FramePhase::FixedStep, system_order::kPhysics, "physics");
    SystemRegistration r3 = add(FramePhase::FrameStart, system_order::kInput, "input");
    SystemRegistration r4 = add(FramePhase::AfterUpdate, system_order::kTweens, "tweens");
    SystemRegistration r5 = add(FramePhase::AfterUpdate, -5, "early");
    SystemRegistration r6 = add(FramePhase::FrameEnd, 0, "end");
    scene.AdvanceFrame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "FixedUpdate", "physics", "Update", "early",
                                             "tweens", "PostUpdate", "render", "end"}));
    log.clear();
    // Reset and assigning an empty registration both remove the system, so a registration must be
    // kept for as long as its system should run.
    r1.Reset();
    r2 = SystemRegistration();
    scene.AdvanceFrame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "FixedUpdate", "Update", "early", "tweens",
                                             "PostUpdate", "end"}));
}

struct Counter : SceneExtension {
    explicit Counter(Scene& scene)
        : registration(
              scene.AddSystem(FramePhase::AfterUpdate, 0, "counter", [this] { ++frames; })) {}
    int frames = 0;
    // Declared last so that it is destroyed first: the callback uses this object and is removed
    // before the counter goes.
    SystemRegistration registration;
};

TEST(Frame, ExtensionsLiveWithTheScene) {
    Scene scene;
    // Looking an extension up does not create it; the first GetExtension does, and later calls
    // return that same object.
    EXPECT_EQ(scene.FindExtension<Counter>(), nullptr);
    Counter& c = scene.GetExtension<Counter>();
    EXPECT_EQ(&scene.GetExtension<Counter>(), &c);
    scene.AdvanceFrame(0.1);
    scene.AdvanceFrame(0.1);
    EXPECT_EQ(c.frames, 2);
}

TEST(Frame, StepSecondsEndsExactly) {
    Scene scene;
    VirtualClock clock;
    FrameLoop loop(scene, clock);
    // Three frames of 0.3 leave 0.1, which becomes a shorter fourth frame, so the total is 1.0 and
    // not 1.2.
    loop.StepSeconds(1.0, 0.3);
    EXPECT_EQ(scene.GetTime().FrameCount(), 4);
    EXPECT_NEAR(scene.GetTime().UnscaledTime(), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
