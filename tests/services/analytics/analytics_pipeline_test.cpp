// Analytics pipeline: source order, sequential initialisation, the broker's platform gate.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/analytics/analytics_broker.h"
#include "services/analytics/analytics_factory.h"
#include "services/analytics/delta_dna.h"
#include "tests/services/analytics/fake_platform.h"

namespace Corvane::Runtime::Analytics {
namespace {

using Platform::PlatformState;
using Platform::testing::FakePlatform;

// Records what reaches it, and initialises when told to.
class RecordingSource : public IAnalyticSource {
public:
    RecordingSource(std::string name, std::vector<std::string>& log)
        : _name(std::move(name)), _log(log) {}
    void TrackEvent(std::string_view eventName, const EventParameters& parameters) override {
        _log.push_back(_name + ":" + std::string(eventName) + "/" +
                       std::to_string(parameters.size()));
    }
    ServiceTask Init() override {
        _log.push_back(_name + ":init");
        return init;
    }
    ServiceTask init;

private:
    std::string _name;
    std::vector<std::string>& _log;
};

struct Pipeline {
    std::vector<std::string> calls;
    RecordingSource* first = nullptr;
    RecordingSource* second = nullptr;
    std::unique_ptr<AnalyticsFactory> factory;

    Pipeline() {
        std::vector<std::unique_ptr<IAnalyticSource>> sources;
        sources.push_back(std::make_unique<RecordingSource>("first", calls));
        sources.push_back(std::make_unique<RecordingSource>("second", calls));
        first = static_cast<RecordingSource*>(sources[0].get());
        second = static_cast<RecordingSource*>(sources[1].get());
        factory = std::make_unique<AnalyticsFactory>(std::move(sources));
    }
};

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
    p.first->init.Fail("consent");
    EXPECT_TRUE(task.IsFailed());
    EXPECT_EQ(task.Error(), "consent");
    EXPECT_EQ(p.calls, (std::vector<std::string>{"first:init"}));
}

TEST(AnalyticsBroker, EventsBeforePlatformInitialisationReachTheTraceButNotTheBroker) {
    FakePlatform platform;
    Log log;
    std::vector<std::string> traced;
    log.discardedLines = [&](Log::Level, const std::string& line) { traced.push_back(line); };
    std::vector<std::unique_ptr<IAnalyticSource>> sources;
    sources.push_back(std::make_unique<AnalyticsBroker>(platform, log));
    sources.push_back(std::make_unique<DeltaDNA>(log));
    AnalyticsFactory factory(std::move(sources));
    ASSERT_FALSE(factory.Init().IsFailed());

    factory.TrackEvent("match_start", {{"game_level", "1"}});
    EXPECT_TRUE(platform.events.events.empty());
    EXPECT_NE(std::find(traced.begin(), traced.end(), "DeltaDNA: Tracking event: match_start"),
              traced.end());

    platform.state = PlatformState::Initialized;
    traced.clear();
    factory.TrackEvent("match_end", {{"result", "lose"}, {"game_level", "1"}});
    factory.TrackEvent("rating_box_view");
    ASSERT_EQ(platform.events.events.size(), 2u);
    EXPECT_EQ(platform.events.events[0].name, "match_end");
    EXPECT_EQ(platform.events.events[0].parameters,
              (Platform::EventParameters{{"result", "lose"}, {"game_level", "1"}}));
    EXPECT_EQ(platform.events.events[1].name, "rating_box_view");
    EXPECT_EQ(traced, (std::vector<std::string>{"AnalyticBroker tracking event match_end",
                                                "DeltaDNA: Tracking event: match_end",
                                                "DeltaDNA: Tracking event: rating_box_view"}));
}

TEST(AnalyticsBroker, InitStartsDataCollectionAndCarriesItsFailure) {
    FakePlatform platform;
    Log log;
    AnalyticsBroker broker(platform, log);
    platform.events.fail = true;
    EXPECT_TRUE(broker.Init().IsFailed());
    platform.events.fail = false;
    EXPECT_FALSE(broker.Init().IsFailed());
    EXPECT_TRUE(platform.events.collecting);
}

}  // namespace
}  // namespace Corvane::Runtime::Analytics
