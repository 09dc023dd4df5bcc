// app_entry_point.h -- the game's entry component: starts the SDKs and, shortly
// after, the services; before its first frame builds the main state machine, hands
// it the shared view data and the start-up switches and sends it to SPLASH; from
// then on drives it every frame, the back key first (BackButton).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/shell/launch_options.h"
#include "app/shell/main_machine_msm.h"
#include "app/shell/sdk_layer.h"
#include "engine/scene/component.h"
#include "framework/app/view_creation_data.h"
#include "framework/app/view_motion.h"
#include "model/config/game/game_config.h"

namespace Ombrel::Controllers {

// What the entry asks of the device it runs on. Owned by the program's main loop,
// which outlives the scene.
class IAppHost {
public:
    virtual ~IAppHost() = default;
    virtual void SetScreenNeverSleeps() = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

struct AppEntryPointSetup {
    // The camera the screens' canvases draw through, the playfield's camera, and the
    // background behind the playfield and the menus.
    engine::Handle<engine::Camera> uiCamera;
    engine::Handle<engine::Camera> worldCamera;
    engine::Handle<engine::SpriteRenderer> gameBackground;
    // The designer configuration as loaded; the entry publishes an initialised copy.
    std::shared_ptr<const Model::GameConfig> gameConfig;
    StartUpSwitches switches;
    SdkSettings sdk;
    IAppHost* host = nullptr;
    // Starts the services root with (LocalModeOnly, IgnoreRemoteConfig); not awaited.
    std::function<void(bool, bool)> initServices;
    // The behaviours of the main state table (see main_state_behaviors.h).
    MainMachine::MainStateBehaviors behaviors;
    // Where view templates are found by resource name.
    ViewCreationData::TemplateSource viewTemplates;
    // The designer's intros and outros for the views and popups (none when empty).
    UI::ViewMotion::Source viewAnimations;
};

class AppEntryPoint : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.AppEntryPoint";
    // The services root starts this long after the entry (seconds of game time).
    static constexpr float SERVICES_INIT_DELAY = 0.2f;
    static constexpr int TARGET_FRAME_RATE = 60;

    explicit AppEntryPoint(AppEntryPointSetup setup);

    // Start-up switches, handed to the machine as parameters.
    bool LocalModeOnly = false;
    bool IgnoreRemoteConfig = false;
    bool ClearSave = false;
    bool UnlockWeapons = false;
    int StartingLevel = 0;

    // Quit: the machine hears it as an ApplicationQuitMsg.
    void OnApplicationQuit();
    // Pause and resume both send an ApplicationQuitMsg; resuming reports an app
    // activation to the social SDK.
    void OnApplicationPause(bool paused);

    // The main machine; nullptr before the first frame.
    MainMachine::MainMachineMsm* Machine() const { return _machine.get(); }
    const AttributionSdk& Attribution() const { return _attribution; }
    const SocialSdk* Social() const { return _social ? &*_social : nullptr; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void PostUpdate() override;

private:
    void StartSdks();
    void ActivateSocial();
    void PublishConfig();
    engine::Routine InitServicesLater();

    AppEntryPointSetup _setup;
    AttributionSdk _attribution;
    std::optional<SocialSdk> _social;
    std::unique_ptr<MainMachine::MainMachineMsm> _machine;
};

}  // namespace Ombrel::Controllers
