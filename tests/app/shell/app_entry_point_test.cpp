// The entry: start-up order, the first frame, the per-frame drive, application events.
#include "app/shell/app_entry_point.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "framework/msm/state_behavior.h"
#include "model/config/game/constants.h"
#include "model/main_machine/messages.h"

namespace Ombrel::Controllers {
namespace {

using MainMachine::ApplicationQuitMsg;
using MainMachine::MainMachineState;

// Runs the entry point inside a real scene, with a fake host, a probe in place of the loading
// screen and a recorder in place of the services' start. `Create` adds the component, which
// already starts the SDKs; the state machine exists only after the first `AdvanceFrame`, so tests
// step frames before they touch it. Results are read from the captured log, the probe's string,
// the fake host and the recorded service calls.
constexpr double kFrame = 1.0 / 60.0;

// What the loading screen reads of the start-up switches when it is entered.
std::string& SeenSwitches() {
    // The test has no handle on the probe, which is registered by type alone, so the probe leaves
    // its findings in this static string.
    static std::string seen;
    return seen;
}
class LoadingProbe : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Test.LoadingBehaviour";
    void Enter() override {
        // Clearing first keeps an earlier test's text out, as the string outlives each fixture.
        SeenSwitches().clear();
        for (const char* id : {"clear_save", "starting_level", "unlock_weapons", "local_mode_only",
                               "ignore_remote_config"}) {
            // The values must be read during Enter, because the machine drops these parameters
            // once the state change is over. Each pair ends in a space, the last one too, and the
            // expected text has to match that.
            SeenSwitches() += std::string(id) + "=" + GetParam(id).ToString() + " ";
        }
    }
};

class FakeHost : public IAppHost {
public:
    void SetScreenNeverSleeps() override { neverSleeps = true; }
    void SetTargetFrameRate(int fps) override { frameRate = fps; }
    bool neverSleeps = false;
    int frameRate = 0;
};

class AppEntryPointTest : public ::testing::Test {
protected:
    // The default settings have the form both SDKs accept; a test passes its own to see them
    // refused. The scene owns the component, so the returned reference is good only as long as the
    // fixture's scene.
    AppEntryPoint& Create(SdkSettings sdk = {"abcdef123456", "123456789012345"}) {
        AppEntryPointSetup setup;
        setup.gameConfig = designerConfig;
        setup.switches.LocalModeOnly = true;
        setup.switches.StartingLevel = 3;
        setup.sdk = sdk;
        setup.host = &host;
        setup.uiCamera = uiCamera;
        setup.gameBackground = background;
        setup.behaviors.Provide<LoadingProbe>();
        // Records the two flags instead of starting real services, so a test can check both when
        // the call came and how often.
        setup.initServices = [this](bool local, bool ignoreRemote) {
            servicesCalls.push_back({local, ignoreRemote});
        };
        return scene.CreateObject("AppEntryPoint").AddComponent<AppEntryPoint>(setup);
    }
    // Finds the first line equal to the whole text, or gives -1. As -1 is below every real index,
    // an order check alone does not show that the earlier line was logged.
    int IndexOf(const std::string& text) const {
        const auto& lines = log.Lines();
        auto it =
            std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; });
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    // The entry point publishes its configuration in this global, which would otherwise carry over
    // into the next test.
    void TearDown() override { Model::Constants::Config.reset(); }

    std::shared_ptr<const Model::GameConfig> designerConfig = std::make_shared<Model::GameConfig>();
    // Declared before the scene, so that capture is running before any object is created and ends
    // after the scene is destroyed. The camera and background below use the scene in their
    // initialisers and must stay after it.
    engine::LogCapture log;
    engine::Scene scene;
    FakeHost host;
    engine::Camera* uiCamera = &scene.CreateObject("UICamera").AddComponent<engine::Camera>();
    engine::SpriteRenderer* background =
        &scene.CreateObject("GameBackground").AddComponent<engine::SpriteRenderer>();
    std::vector<std::pair<bool, bool>> servicesCalls;
};

TEST_F(AppEntryPointTest, AfterStartUpTheMachineIsInSplashWithSplashAlone) {
    AppEntryPoint& entry = Create();
    EXPECT_EQ(entry.Machine(), nullptr);  // not before the first frame
    scene.AdvanceFrame(kFrame);
    ASSERT_NE(entry.Machine(), nullptr);
    EXPECT_EQ(entry.Machine()->CurrentStateId(), static_cast<int>(MainMachineState::SPLASH));
    EXPECT_EQ(entry.Machine()->StateHistory(),
              (std::deque<int>{static_cast<int>(MainMachineState::SPLASH)}));
    // Only the two switches set in `Create` differ from their defaults: level 3 and local mode.
    EXPECT_EQ(SeenSwitches(),
              "clear_save=False starting_level=3 unlock_weapons=False local_mode_only=True "
              "ignore_remote_config=False ");
    EXPECT_FALSE(entry.Machine()->HasParam("local_mode_only"));  // cleared by the change
    EXPECT_NE(entry.Machine()->GetRoutineRunner(), nullptr);
    auto creationData = entry.Machine()->GetData<ViewCreationData>();
    ASSERT_TRUE(creationData);
    EXPECT_EQ(creationData->Camera.Get(), uiCamera);
    EXPECT_EQ(creationData->GameBackground.Get(), background);
    ASSERT_TRUE(Model::Constants::Config);
    EXPECT_NE(Model::Constants::Config, designerConfig);  // the run-time copy
    EXPECT_TRUE(host.neverSleeps);
    EXPECT_EQ(host.frameRate, 60);
    EXPECT_LT(IndexOf("AppEntryPoint.Start"), IndexOf("AppEntryPoint.Start END"));
}

TEST_F(AppEntryPointTest, SdksStartWhenCreatedAndServicesFollowAfterAFifthOfASecond) {
    Create();
    EXPECT_TRUE(
        log.Has("AttributionSdk.Configure environment=production appToken=abcdef123456 "
                "allowAdvertisingIdReading=True launchDeferredDeepLinks=True"));
    EXPECT_LT(IndexOf("AttributionSdk.Configure environment=production appToken=abcdef123456 "
                      "allowAdvertisingIdReading=True launchDeferredDeepLinks=True"),
              IndexOf("AttributionSdk.Start"));
    EXPECT_LT(IndexOf("SocialSdk.Init applicationId=123456789012345"),
              IndexOf("SocialSdk.ActivateApp"));

    // Six frames make 0.1 s, short of the 0.2 s delay; twelve more make 0.3 s, well past it.
    // Staying clear of the exact boundary keeps rounding of 1/60 out of the result.
    for (int i = 0; i < 6; ++i)
        scene.AdvanceFrame(kFrame);  // 0.1 s
    EXPECT_TRUE(servicesCalls.empty());
    for (int i = 0; i < 12; ++i)
        scene.AdvanceFrame(kFrame);
    ASSERT_EQ(servicesCalls.size(), 1u);
    // Local mode is on from `Create`, and ignoring the remote configuration was left off.
    EXPECT_EQ(servicesCalls[0], std::make_pair(true, false));
    EXPECT_LT(IndexOf("AppEntryPoint.Start END"), IndexOf("AppEntryPoint: CVMain Init called"));
}

TEST_F(AppEntryPointTest, SdkSettingsOfTheWrongFormLeaveThatSdkOff) {
    AppEntryPoint& entry = Create({"TOO-SHORT", "12"});
    // The two refusals look different to callers: the attribution object is still there but not
    // started, while the social one is null.
    EXPECT_FALSE(entry.Attribution().Started());
    EXPECT_EQ(entry.Social(), nullptr);
    EXPECT_TRUE(log.HasPart("attribution SDK not started"));
    EXPECT_TRUE(log.HasPart("social SDK not started"));
    scene.AdvanceFrame(kFrame);
    EXPECT_EQ(entry.Machine()->CurrentStateId(), static_cast<int>(MainMachineState::SPLASH));
}

TEST_F(AppEntryPointTest, PauseAndResumeEachSendApplicationQuitMsg) {
    AppEntryPoint& entry = Create();
    entry.OnApplicationPause(true);  // before the first frame: no machine, nothing sent
    scene.AdvanceFrame(kFrame);
    int received = 0;
    entry.Machine()->AddMessageHandler<ApplicationQuitMsg>(
        [&](const ApplicationQuitMsg&) { ++received; });
    // Taken after the early pause and the first frame, so the difference counts only the pause and
    // resume below, which together add one activation.
    const int activations = entry.Social()->Activations();
    entry.OnApplicationPause(true);
    entry.OnApplicationPause(false);
    EXPECT_EQ(received, 2);
    EXPECT_EQ(entry.Social()->Activations(), activations + 1);
    entry.OnApplicationQuit();
    EXPECT_EQ(received, 3);
}

}  // namespace
}  // namespace Ombrel::Controllers
