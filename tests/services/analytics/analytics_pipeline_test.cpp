// Analytics pipeline: source order, sequential initialisation, the broker's platform gate.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

#include "services/analytics/analytics_broker.h"
#include "services/analytics/analytics_factory.h"
#include "services/analytics/delta_dna.h"
#include "tests/services/analytics/fake_platform.h"

namespace Corvane::Runtime::Analytics {
namespace {

using Platform::PlatformState;
using Platform::testing::FakePlatform;

// Records what reaches it, and initialises when told to.
class RecordingSource : public engine::Component, public IAnalyticSource {
public:
    // The log is held by reference: sources that share one list also record their order relative
    // to each other. The list must outlive them.
    RecordingSource(std::string name, std::vector<std::string>& log)
        : _name(std::move(name)), _log(log) {}
    void TrackEvent(std::string_view eventName, const EventParameters& parameters) override {
        // An entry holds source, event and parameter count, so "first:a/1" is event "a" with one
        // parameter at the source "first".
        _log.push_back(_name + ":" + std::string(eventName) + "/" +
                       std::to_string(parameters.size()));
    }
    ServiceTask Init() override {
        _log.push_back(_name + ":init");
        // The returned copy shares its state with the member, so a test ends the step later
        // through init.Succeed() or init.Fail().
        return init;
    }
    ServiceTask init;

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// Factory object "Analytics" with a source of its own and a child tree:
//   Analytics [self]
//     A [a1, a2]
//       A.1 [deep]
//     B [b]
//     Off (inactive) [off]
struct Pipeline {
    // Declared before the scene and so destroyed after it, because the sources in the scene keep a
    // reference to this list.
    std::vector<std::string> calls;
    engine::Scene scene;
    engine::SceneObject& root = scene.CreateObject("Analytics");
    RecordingSource* first = nullptr;
    RecordingSource* second = nullptr;
    AnalyticsFactory* factory = nullptr;

    RecordingSource& Add(engine::SceneObject& object, const char* name) {
        return object.AddComponent<RecordingSource>(name, calls);
    }
    engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
        return scene.CreateObject(name, &parent.GetTransform());
    }

    // Two sources on one child: the simple case most tests need.
    Pipeline() {
        engine::SceneObject& child = Child(root, "Sources");
        first = &Add(child, "first");
        second = &Add(child, "second");
        // The factory joins last, when both sources are already in the tree for it to collect.
        factory = &root.AddComponent<AnalyticsFactory>();
    }
    // The argument only selects this constructor; its value is ignored. `first` and `second` stay
    // null here, so a test on the tree works with `calls` and `factory`.
    explicit Pipeline(bool /*tree*/) {
        Add(root, "self");
        engine::SceneObject& a = Child(root, "A");
        Add(a, "a1");
        Add(a, "a2");
        Add(Child(a, "A.1"), "deep");
        Add(Child(root, "B"), "b");
        engine::SceneObject& off = Child(root, "Off");
        Add(off, "off");
        // Switched off before the factory is added, so its source must be missing from the
        // expected calls.
        off.SetActive(false);
        factory = &root.AddComponent<AnalyticsFactory>();
    }
};

// The order is depth first: an object's own sources, then each child with its whole subtree. That
// is why "deep", below A, comes before "b".
TEST(AnalyticsFactory, CollectsActiveSourcesInHierarchyOrder) {
    Pipeline p(true);
    p.factory->TrackEvent("e");
    EXPECT_EQ(p.calls,
              (std::vector<std::string>{"self:e/0", "a1:e/0", "a2:e/0", "deep:e/0", "b:e/0"}));
}

TEST(AnalyticsFactory, SourceRemovedAfterCollectionIsSkipped) {
    Pipeline p;
    // The factory has already been built with this source. `p.first` dangles from here on, and
    // both tracking and initialisation have to pass over it.
    p.scene.DestroyImmediate(p.first);
    p.factory->TrackEvent("e");
    const ServiceTask task = p.factory->Init();
    EXPECT_EQ(p.calls, (std::vector<std::string>{"second:e/0", "second:init"}));
    // With the first source gone, the second alone decides when the factory's task is done.
    p.second->init.Succeed();
    EXPECT_TRUE(task.IsDone());
}

TEST(AnalyticsFactory, TracksToEverySourceInOrderWithOrWithoutParameters) {
    Pipeline p;
    p.factory->TrackEvent("a", {{"k", "v"}});
    p.factory->TrackEvent("b");
    EXPECT_EQ(p.calls,
              (std::vector<std::string>{"first:a/1", "second:a/1", "first:b/0", "second:b/0"}));
}

TEST(AnalyticsFactory, InitialisesSourcesOneAfterTheOther) {
    Pipeline p;
    const ServiceTask task = p.factory->Init();
    EXPECT_EQ(p.calls, (std::vector<std::string>{"first:init"}))
        << "the second waits for the first";
    // Ending the first task starts the second source within this call; no frame has to run in
    // between.
    p.first->init.Succeed();
    EXPECT_EQ(p.calls, (std::vector<std::string>{"first:init", "second:init"}));
    EXPECT_FALSE(task.IsDone());
    p.second->init.Succeed();
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(task.IsFailed());
}

TEST(AnalyticsFactory, FailingSourceFailsInitAndStopsTheRest) {
    Pipeline p;
    const ServiceTask task = p.factory->Init();
    // The error text travels unchanged into the factory's task, and the second source never sees
    // its Init().
    p.first->init.Fail("consent");
    EXPECT_TRUE(task.IsFailed());
    EXPECT_EQ(task.Error(), "consent");
    EXPECT_EQ(p.calls, (std::vector<std::string>{"first:init"}));
}

// Two sources share one factory here: the broker, which passes events to the platform, and the
// trace, which only writes log lines. The same kind of call is made before and after the platform
// becomes ready.
TEST(AnalyticsBroker, EventsBeforePlatformInitialisationReachTheTraceButNotTheBroker) {
    engine::Scene scene;
    FakePlatform platform;
    Log log;
    std::vector<std::string> traced;
    log.discardedLines = [&](Log::Level, const std::string& line) { traced.push_back(line); };
    engine::SceneObject& root = scene.CreateObject("Analytics");
    // The broker is created ahead of the trace, which fixes the order of their lines in the exact
    // comparison at the end.
    scene.CreateObject("Broker", &root.GetTransform()).AddComponent<AnalyticsBroker>(platform, log);
    scene.CreateObject("Trace", &root.GetTransform()).AddComponent<DeltaDNA>(log);
    AnalyticsFactory& factory = root.AddComponent<AnalyticsFactory>();
    ASSERT_FALSE(factory.Init().IsFailed());

    factory.TrackEvent("match_start", {{"game_level", "1"}});
    EXPECT_TRUE(platform.events.events.empty());
    // A search rather than a full comparison, so other lines written up to this point do not
    // matter.
    EXPECT_NE(std::find(traced.begin(), traced.end(), "DeltaDNA: Tracking event: match_start"),
              traced.end());

    platform.state = PlatformState::Initialized;
    // Emptied so that the list compared below covers just the two events that follow.
    traced.clear();
    factory.TrackEvent("match_end", {{"result", "lose"}, {"game_level", "1"}});
    factory.TrackEvent("rating_box_view");
    ASSERT_EQ(platform.events.events.size(), 2u);
    EXPECT_EQ(platform.events.events[0].name, "match_end");
    EXPECT_EQ(platform.events.events[0].parameters,
              (Platform::EventParameters{{"result", "lose"}, {"game_level", "1"}}));
    EXPECT_EQ(platform.events.events[1].name, "rating_box_view");
    // Two events give three lines: the broker writes one for match_end but none for
    // rating_box_view, although the platform received both.
    EXPECT_EQ(traced, (std::vector<std::string>{"AnalyticBroker tracking event match_end",
                                                "DeltaDNA: Tracking event: match_end",
                                                "DeltaDNA: Tracking event: rating_box_view"}));
}

TEST(AnalyticsBroker, InitStartsDataCollectionAndCarriesItsFailure) {
    FakePlatform platform;
    Log log;
    engine::Scene scene;
    AnalyticsBroker& broker =
        scene.CreateObject("Broker").AddComponent<AnalyticsBroker>(platform, log);
    platform.events.fail = true;
    EXPECT_TRUE(broker.Init().IsFailed());
    // The same broker is asked again, so an earlier refusal must not stick to it.
    platform.events.fail = false;
    EXPECT_FALSE(broker.Init().IsFailed());
    EXPECT_TRUE(platform.events.collecting);
}

}  // namespace
}  // namespace Corvane::Runtime::Analytics
