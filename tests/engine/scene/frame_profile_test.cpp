// frame_profile_test.cpp -- the scene times its systems and component passes per frame.
#include "engine/scene/frame_profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/scene.h"

namespace engine {
namespace {

// Checks the timings a scene collects for each frame, looked up by name: systems, component passes
// such as "update", and parts recorded with ProfileScope or Add. Short sleeps give the measured
// work a known minimum, so those times are only checked against lower bounds.
class Busy final : public Component {
public:
    void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};

// Returns null for a name with no entry; the pointer refers into the profile's own list.
const FrameProfile::Entry* Find(const FrameProfile& p, std::string_view name) {
    for (const auto& e : p.Entries())
        if (e.name == name)
            return &e;
    return nullptr;
}

TEST(FrameProfile, EachSystemAndPassOfTheLastFrameIsTimedAndCounted) {
    Scene scene;
    scene.GetTime().SetFixedDeltaTime(0.01f);
    int steps = 0;
    auto fixed = scene.AddSystem(FramePhase::FixedStep, 0, "physics", [&] { ++steps; });
    auto render = scene.AddSystem(FramePhase::AfterPostUpdate, 0, "render", [&] {
        ProfileScope part(scene.Profile(), "render/world");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    scene.CreateObject("busy").AddComponent<Busy>();
    scene.AdvanceFrame(0.03);

    const FrameProfile& p = scene.Profile();
    ASSERT_NE(Find(p, "physics"), nullptr);
    EXPECT_EQ(Find(p, "physics")->calls, steps);
    // A frame of 0.03 at steps of 0.01 is nominally three steps, but rounding may leave the last
    // one for later.
    EXPECT_GE(steps, 2);
    EXPECT_GE(p.Milliseconds("update"), 2.0);
    EXPECT_GE(p.Milliseconds("render/world"), 1.0);
    // The scope runs inside the system, so its time is counted in both entries; adding them up
    // would count it twice.
    EXPECT_GE(p.Milliseconds("render"), p.Milliseconds("render/world"));
    EXPECT_GE(p.TotalMilliseconds(), p.Milliseconds("update") + p.Milliseconds("render"));
    EXPECT_EQ(p.Summary(1).rfind("frame ", 0), 0u);
    EXPECT_NE(p.Summary(1).find("update"), std::string::npos);
}

TEST(FrameProfile, AFrameWithoutASystemShowsItIdleNotWithTheOldTime) {
    Scene scene;
    bool slow = true;
    auto render = scene.AddSystem(FramePhase::AfterPostUpdate, 0, "render", [&] {
        if (slow)
            scene.Profile().Add("render/canvases", 5.0);
    });
    scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(scene.Profile().Milliseconds("render/canvases"), 5.0);
    slow = false;
    scene.AdvanceFrame(1.0 / 60.0);
    scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(scene.Profile().Milliseconds("render/canvases"), 0.0);
    // Three frames have run, yet the count is 1, because calls are counted per frame.
    EXPECT_EQ(Find(scene.Profile(), "render")->calls, 1);
}

}  // namespace
}  // namespace engine
