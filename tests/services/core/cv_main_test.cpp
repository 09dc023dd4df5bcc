// Services root: one instance, the start-up order and its progress texts on every path.
#include "services/core/cv_main.h"

#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "tests/services/core/services_fixture.h"

namespace Corvane::Runtime {
namespace {

using Steps = std::vector<std::string>;
using testing::ServicesFixture;

// What every successful start-up reports after the game services step.
Steps WithServiceSteps(Steps head) {
    // Percentages come from the progress callback and the plain names from the start-up hooks; the
    // fixture puts both into one list. A head of "10%" thus becomes "10%", "40%", "notifications"
    // and so on up to "92%", with each name after the percentage that precedes its step.
    for (const char* step :
         {"40%", "notifications", "60%", "70%", "ads", "80%", "rating", "90%", "92%"}) {
        head.push_back(step);
    }
    return head;
}

// The fields up to `failingSignIns` set up the run; the remaining ones are the state expected
// after it.
struct StartupCase {
    const char* name;
    bool localModeOnly;
    bool production;
    bool connected;
    int failingSignIns;
    Steps expected;
    Platform::PlatformState platformState;
    const char* environment;
    bool signedIn;
};

class CvMainStartup : public ServicesFixture, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(CvMainStartup, StepsAndPercentages) {
    const StartupCase& c = GetParam();
    CvMain& services = CreateRoot(c.production, c.connected);
    // Set after CreateRoot(), which fills `embedded`, and before Init(), which makes the sign-in
    // attempts.
    embedded->Failures().signIns = c.failingSignIns;
    RunFrames(1);
    // The second argument makes the root ignore the remote configuration; it must still count as
    // available at the end.
    const Platform::ServiceTask init = services.Init(c.localModeOnly, true);
    RunUntilDone(init);
    // RunUntilDone() also returns when it runs out of frames, so a start-up that hangs is caught
    // here.
    ASSERT_TRUE(init.IsDone());
    EXPECT_FALSE(init.IsFailed()) << init.Error();
    EXPECT_EQ(steps, c.expected);
    EXPECT_EQ(embedded->State(), c.platformState);
    EXPECT_EQ(embedded->EnvironmentName(), c.environment);
    EXPECT_EQ(embedded->Authentication().IsSignedIn(), c.signedIn);
    EXPECT_TRUE(services.RemoteConfig().IsRemoteAvailable());
}

// "20%" appears for production with a network, "30%" when an online sign-in takes place. Without a
// network the platform stays uninitialised with no environment, yet the service steps still run
// and start-up succeeds. One refused sign-in adds no step of its own, because the second attempt
// makes up for it.
INSTANTIATE_TEST_SUITE_P(
    Paths, CvMainStartup,
    ::testing::Values(
        StartupCase{"LocalDev", true, false, true, 0, WithServiceSteps({"10%"}),
                    Platform::PlatformState::Initialized, "dev", false},
        StartupCase{"LocalProduction", true, true, true, 0, WithServiceSteps({"10%", "20%"}),
                    Platform::PlatformState::Initialized, "production", false},
        StartupCase{"OnlineDev", false, false, true, 0, WithServiceSteps({"10%", "30%"}),
                    Platform::PlatformState::Initialized, "dev", true},
        StartupCase{"OnlineProduction", false, true, true, 0,
                    WithServiceSteps({"10%", "20%", "30%"}), Platform::PlatformState::Initialized,
                    "production", true},
        StartupCase{"NoNetwork", false, true, false, 0, WithServiceSteps({"10%"}),
                    Platform::PlatformState::Uninitialized, "", false},
        StartupCase{"FailingFirstSignIn", false, false, true, 1, WithServiceSteps({"10%", "30%"}),
                    Platform::PlatformState::Initialized, "dev", true}),
    [](const ::testing::TestParamInfo<StartupCase>& info) { return info.param.name; });

TEST_F(ServicesFixture, FailingFirstSignInClearsTheSessionAndSignsInAFreshPlayer) {
    CvMain& services = CreateRoot(false, true);
    // A player from an earlier run whose session the platform refuses this time.
    Platform::PlayerIdentity old{Platform::PlayerIdentityStore::NewUuid(), "stale"};
    std::string error;
    // Stored before Init(), so that the sign-in has an earlier player to find.
    ASSERT_TRUE(embedded->Identities().Save(old, error));
    // Just one refusal: the first attempt fails and the next one goes through.
    embedded->Failures().signIns = 1;
    RunFrames(1);
    const Platform::ServiceTask init = services.Init(false, true);
    RunUntilDone(init);
    EXPECT_FALSE(init.IsFailed());
    EXPECT_TRUE(embedded->Authentication().IsSignedIn());
    EXPECT_NE(embedded->Authentication().PlayerId(), old.playerId);
    // The new player must also have replaced the old one in the store, or the next run would start
    // with the stale session again.
    EXPECT_EQ(embedded->Identities().Load().identity.playerId,
              embedded->Authentication().PlayerId());
}

TEST_F(ServicesFixture, FailingSecondSignInEndsStartUpAndTheGameStartsOnDefaults) {
    CvMain& services = CreateRoot(false, true);
    // The second refusal uses up the single retry, so start-up fails after "30%".
    embedded->Failures().signIns = 2;
    RunFrames(1);
    const Platform::ServiceTask init = services.Init(false, false);
    RunUntilDone(init);
    EXPECT_TRUE(init.IsFailed());
    EXPECT_EQ(steps, (Steps{"10%", "30%"})) << "later services are not started";
    // Availability is reported even though start-up failed, so code that waits for the
    // configuration is not held up for good.
    EXPECT_TRUE(services.RemoteConfig().IsRemoteAvailable());
    EXPECT_TRUE(capture.HasPart("services start-up failed: anonymous sign-in refused"));
}

TEST_F(ServicesFixture, FailingAnalyticsStopsBeforeAdverts) {
    CvMain& services = CreateRoot(false, true);
    embedded->EventsFile().failDataCollection = true;
    RunFrames(1);
    const Platform::ServiceTask init = services.Init(true, false);
    RunUntilDone(init);
    EXPECT_TRUE(init.IsFailed());
    // Local mode skips the sign-in, hence no "30%". Analytics comes after "60%", so its failure
    // keeps back "70%" and the adverts.
    EXPECT_EQ(steps, (Steps{"10%", "40%", "notifications", "60%"}));
    EXPECT_TRUE(services.RemoteConfig().IsRemoteAvailable());
}

TEST_F(ServicesFixture, FailingServiceStepEndsStartUp) {
    CvMain& services = CreateRoot(false, true);
    // Replaces the recording hook that CreateRoot() installed. The exception must end up as the
    // task's error, not leave the frame loop.
    services.Startup().ads = [] { throw std::runtime_error("no advert network"); };
    RunFrames(1);
    const Platform::ServiceTask init = services.Init(true, true);
    RunUntilDone(init);
    EXPECT_TRUE(init.IsFailed());
    EXPECT_EQ(init.Error(), "no advert network");
    // "70%" is reported before the advert step runs; "80%" would mean that the sequence went on.
    EXPECT_EQ(steps.back(), "70%");
}

TEST_F(ServicesFixture, WaitingStepsResumeInLaterFrames) {
    CvMain& services = CreateRoot(true, true);
    RunFrames(1);
    const Platform::ServiceTask init = services.Init(false, true);
    // No frame has run since Init(), so these two texts were reported inside the call itself, up
    // to the first wait.
    EXPECT_EQ(steps, (Steps{"10%", "20%"})) << "the platform answers later";
    RunUntilDone(init);
    // `frames` has an entry for each percentage but none for the named hooks: index 2 is "30%", 3
    // is "40%", 5 is "70%" and 8 is "92%".
    ASSERT_EQ(frames.size(), 9u);
    // "10%" "20%" | platform | "30%" | sign-in | "40%" "60%" | analytics | "70%" ... "92%"
    EXPECT_EQ(frames[0], frames[1]);
    // At 60 frames a second 0.1 s is six frames; the bound of five leaves one frame of slack.
    EXPECT_GE(frames[2], frames[1] + 5) << "the platform's answer takes about 0.1 s";
    EXPECT_GE(frames[3], frames[2] + 5) << "so does the sign-in";
    EXPECT_EQ(frames[4], frames[3]);
    EXPECT_GT(frames[5], frames[4]) << "the analytics initialisation resumes in a later frame";
    // The hooks return at once, so everything from "70%" to "92%" falls into one frame.
    EXPECT_EQ(frames[8], frames[5]);
}

TEST_F(ServicesFixture, SecondInitDoesNothing) {
    CvMain& services = CreateRoot(false, true);
    RunFrames(1);
    const Platform::ServiceTask first = services.Init(true, true);
    // Called while the first sequence is still waiting. It returns a finished task at once, and
    // its arguments are dropped: an online start would have added "30%".
    const Platform::ServiceTask second = services.Init(false, false);
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(second.IsFailed());
    RunUntilDone(first);
    EXPECT_EQ(steps, WithServiceSteps({"10%"})) << "one sequence only";
    EXPECT_EQ(embedded->EnvironmentName(), "dev");
    const Platform::ServiceTask third = services.Init(true, true);
    // Gives an unwanted second sequence time to show itself before the steps are compared again.
    RunFrames(10);
    EXPECT_TRUE(third.IsDone());
    EXPECT_EQ(steps, WithServiceSteps({"10%"}));
}

TEST_F(ServicesFixture, SecondRootRemovesItselfAndTheFirstStaysTheInstance) {
    CvMain& first = CreateRoot(false, true);
    engine::SceneObject& other = scene.CreateObject("Services (copy)");
    ServicesSettings settings;
    settings.dataFolder = folder.Path();
    CvMain& second = other.AddComponent<CvMain>(std::move(settings));
    EXPECT_TRUE(second.IsDuplicate());
    EXPECT_EQ(CvMain::Inst(), &first);
    // A handle can still be asked about the object after its removal, which the reference `other`
    // does not allow.
    const engine::Handle<engine::SceneObject> copy = other;
    RunFrames(1);
    EXPECT_FALSE(copy.IsAlive());
    EXPECT_EQ(CvMain::Inst(), &first);
    EXPECT_TRUE(first.GetObject().SurvivesSceneChange());
}

TEST_F(ServicesFixture, InstanceGoesWithItsObject) {
    CvMain& services = CreateRoot(false, true);
    EXPECT_EQ(CvMain::Inst(), &services);
    // `services` and the fixture's `root` dangle after this; only the static accessor may be used.
    engine::DestroyImmediate(&services.GetObject());
    EXPECT_EQ(CvMain::Inst(), nullptr);
}

TEST_F(ServicesFixture, StartLineIsWrittenOnceBeforeTheFirstFrame) {
    CreateRoot(false, true);
    // Creating the root does not write the line yet. Counting over three frames then shows that it
    // appears and is not repeated.
    EXPECT_FALSE(capture.Has("Application started - awake"));
    RunFrames(3);
    int count = 0;
    for (const auto& line : capture.Lines()) {
        count += line.text == "Application started - awake" ? 1 : 0;
    }
    EXPECT_EQ(count, 1);
}

TEST_F(ServicesFixture, RemoteConfigurationIsReadFromTheDataFolderUnlessIgnored) {
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "fetched");
        std::ofstream(folder.Path() / "remote_config.json") << R"({"StartingCoins": 150})";
        // Each pass has its own scene. It is destroyed at the end of the pass, which releases the
        // single instance for the next root.
        engine::Scene local;
        engine::VirtualClock localClock;
        engine::FrameLoop localLoop{local, localClock};
        ServicesSettings settings;
        settings.dataFolder = folder.Path();
        ServicesBackends backends;
        // There is no network in either pass, so the value can only come from the file in the data
        // folder.
        backends.network = std::make_unique<testing::FakeNetwork>(false);
        CvMain& services = local.CreateObject("Services")
                               .AddComponent<CvMain>(std::move(settings), std::move(backends));
        localLoop.StepFrame(kFrame);
        const Platform::ServiceTask init = services.Init(true, ignore);
        // Waits for the configuration rather than for `init`, for at most 120 frames or two
        // seconds.
        for (int i = 0; i < 120 && !services.RemoteConfig().IsRemoteAvailable(); ++i) {
            localLoop.StepFrame(kFrame);
        }
        ASSERT_TRUE(services.RemoteConfig().IsRemoteAvailable());
        // When ignored, the configuration still counts as available but holds no value, although
        // the file is there.
        EXPECT_EQ(services.RemoteConfig().GetInt("StartingCoins"),
                  ignore ? std::nullopt : std::optional<std::int32_t>(150));
    }
}

TEST_F(ServicesFixture, RemoteConfigurationTimesOutThroughTheRoot) {
    ServicesSettings settings;
    settings.dataFolder = folder.Path();
    // Far beyond the limit of 8 s, so the answer cannot arrive before the timeout.
    settings.remoteConfigResponseSeconds = 60.0;
    settings.platformResponseSeconds = 0.0;
    ServicesBackends backends;
    backends.network = std::make_unique<testing::FakeNetwork>(false);
    CvMain& services = scene.CreateObject("Services")
                           .AddComponent<CvMain>(std::move(settings), std::move(backends));
    RunFrames(1);
    const Platform::ServiceTask init = services.Init(false, false);
    RunUntilDone(init);
    // Start-up does not wait for the configuration, which is still open here.
    EXPECT_FALSE(services.RemoteConfig().IsRemoteAvailable());
    // 7.5 s are 450 frames, just short of the limit. The 60 frames after the next check lead past
    // 8 s. Frames spent in RunUntilDone() count as well, so the margin is at most half a second.
    RunFrames(static_cast<int>(7.5 * 60));
    EXPECT_FALSE(services.RemoteConfig().IsRemoteAvailable());
    RunFrames(60);
    EXPECT_TRUE(services.RemoteConfig().IsRemoteAvailable());
    EXPECT_TRUE(capture.HasPart("did not complete within 8 s"));
}

}  // namespace
}  // namespace Corvane::Runtime
