// A scene with a services root on the embedded platform, driven frame by frame on a
// virtual clock, recording the progress texts (with their frame) and the start-up
// steps in one list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "services/core/cv_main.h"
#include "services/platform/embedded_game_services.h"
#include "tests/services/platform/temp_folder.h"

namespace Corvane::Runtime::testing {

// The root asks through IsConnected(), so a test can change the answer during a run with
// SetConnected().
class FakeNetwork : public Platform::INetworkMonitor {
public:
    explicit FakeNetwork(bool connected) : _connected(connected) {}
    bool IsConnected() const override { return _connected; }
    void SetConnected(bool connected) { _connected = connected; }

private:
    bool _connected;
};

// Records every event that reaches the pipeline.
class RecordingSource : public engine::Component, public Analytics::IAnalyticSource {
public:
    // Owns its texts, because the name reaches TrackEvent() as a view.
    struct Event {
        std::string name;
        Platform::EventParameters parameters;
    };
    explicit RecordingSource(std::vector<Event>& events) : _events(events) {}
    void TrackEvent(std::string_view name, const Platform::EventParameters& parameters) override {
        _events.push_back({std::string(name), parameters});
    }
    Platform::ServiceTask Init() override { return Platform::ServiceTask::Success(); }

private:
    std::vector<Event>& _events;
};

// A test calls CreateRoot() first, then Init() on the root, and moves time with RunFrames() or
// RunUntilDone(). Nothing waits on real time, as frames advance the virtual clock.
class ServicesFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // Builds the root; `configure` may change the settings first.
    CvMain& CreateRoot(bool production, bool connected, double platformLatency = 0.1) {
        ServicesSettings settings;
        settings.production = production;
        // The platform below gets the same folder, so files and identities of one test stay
        // together and apart from other tests.
        settings.dataFolder = folder.Path();
        settings.platformResponseSeconds = platformLatency;
        ServicesBackends backends;
        auto platform = std::make_unique<Platform::EmbeddedGameServices>(
            Platform::EmbeddedPlatformSettings{folder.Path(), platformLatency});
        // The raw pointers are taken before ownership moves into the backends. They are null until
        // CreateRoot() runs and valid only while the root lives.
        embedded = platform.get();
        backends.platform = std::move(platform);
        auto fakeNetwork = std::make_unique<FakeNetwork>(connected);
        network = fakeNetwork.get();
        backends.network = std::move(fakeNetwork);
        // Adds a recorder below the analytics object, so that events sent through the pipeline
        // land in `events`.
        backends.attachAnalyticsSources = [this](engine::SceneObject& analytics) {
            analytics.GetScene()
                .CreateObject("Recorder", &analytics.GetTransform())
                .AddComponent<RecordingSource>(events);
        };
        engine::SceneObject& object = scene.CreateObject("Services");
        root = &object.AddComponent<CvMain>(std::move(settings), std::move(backends));
        // The hooks are replaced before Init() can run them, so each step leaves just its name in
        // the list.
        root->Startup().localNotification = [this] { steps.push_back("notifications"); };
        root->Startup().ads = [this] { steps.push_back("ads"); };
        root->Startup().rating = [this] { steps.push_back("rating"); };
        // The callback is static and outlives the root; the subscription kept in `progress` is
        // what takes this handler off again. Percentages go into both lists, hook names into
        // `steps` alone.
        progress = CvMain::OnPercentageUpdated().Add([this](const std::string& text) {
            steps.push_back(text);
            frames.push_back(scene.GetTime().FrameCount());
        });
        return *root;
    }

    void RunFrames(int count) { loop.StepFrames(count, kFrame); }
    // Runs frames until `task` is done (at most ten seconds).
    void RunUntilDone(const Platform::ServiceTask& task) {
        // 600 frames of 1/60 s make the ten seconds. Returning does not prove success, so callers
        // check IsDone() themselves.
        for (int i = 0; i < 600 && !task.IsDone(); ++i) {
            loop.StepFrame(kFrame);
        }
    }

    engine::LogCapture capture;  // outlives the scene
    Corvane::testing::TempFolder folder;
    // The lists stand before `progress` and `scene` and are destroyed after them, because the
    // handler, the hooks and the recorder all write into them.
    std::vector<RecordingSource::Event> events;
    std::vector<std::string> steps;
    std::vector<std::int64_t> frames;
    PercentageCallback::Subscription progress;
    Platform::EmbeddedGameServices* embedded = nullptr;
    FakeNetwork* network = nullptr;
    CvMain* root = nullptr;
    engine::Scene scene;
    engine::VirtualClock clock;
    // Stands last because it refers to the scene and the clock.
    engine::FrameLoop loop{scene, clock};
};

}  // namespace Corvane::Runtime::testing
