// app_entry_point.cpp -- start-up, the first frame, the per-frame drive and the
// application events.
#include "app/shell/app_entry_point.h"

#include "engine/core/log.h"
#include "engine/platform/system.h"
#include "engine/scene/scene.h"
#include "framework/app/back_button.h"
#include "framework/util/debug_log.h"
#include "framework/util/routine_runner.h"
#include "model/config/game/constants.h"
#include "model/main_machine/messages.h"

namespace Ombrel::Controllers {

using MainMachine::ApplicationQuitMsg;
using MainMachine::MainMachineMsm;
using MainMachine::MainMachineState;
using Util::DebugLog;

// Brings the game up in two steps and then drives it. Awake sets the view animations, starts the
// SDKs and schedules the services; Start builds the main machine, publishes the configuration,
// fills in the machine's data and parameters, and only then enters SPLASH. Update and PostUpdate
// pass each frame to the machine, and application events reach it as messages. The switches are
// copied from the setup into public fields, and the later steps read those fields, so a change
// made before Start still counts.
AppEntryPoint::AppEntryPoint(AppEntryPointSetup setup) : _setup(std::move(setup)) {
    LocalModeOnly = _setup.switches.LocalModeOnly;
    IgnoreRemoteConfig = _setup.switches.IgnoreRemoteConfig;
    ClearSave = _setup.switches.ClearSave;
    UnlockWeapons = _setup.switches.UnlockWeapons;
    StartingLevel = _setup.switches.StartingLevel;
}

// ---- when the entry is created -------------------------------------------------------

void AppEntryPoint::Awake() {
    UI::ViewMotion::Of(GetScene()).source = _setup.viewAnimations;
    StartSdks();
    StartRoutine(InitServicesLater());
}

// The two SDKs are checked and started independently: a refused setting for one is logged and does
// not hold back the other.
void AppEntryPoint::StartSdks() {
    // Settings that are not of their expected form leave that SDK off: the game runs
    // fine without attribution or social reports.
    const std::string tokenError = ValidateAttributionAppToken(_setup.sdk.attributionAppToken);
    if (tokenError.empty()) {
        AttributionSdk::Config config;
        config.appToken = _setup.sdk.attributionAppToken;
        _attribution.Start(config);
    } else {
        engine::Log::Error("AppEntryPoint: attribution SDK not started: " + tokenError);
    }
    const std::string idError = ValidateSocialApplicationId(_setup.sdk.socialApplicationId);
    if (idError.empty()) {
        // The SDK object exists only once its id has passed the check. An empty optional therefore
        // means social is off, and both ActivateSocial and Social() rely on that.
        _social.emplace(_setup.sdk.socialApplicationId);
        ActivateSocial();
    } else {
        engine::Log::Error("AppEntryPoint: social SDK not started: " + idError);
    }
}

// Runs at start-up and again on every resume. With the SDK initialised it reports the activation
// at once; otherwise the report waits for the callback of Init.
void AppEntryPoint::ActivateSocial() {
    if (!_social)
        return;
    if (_social->IsInitialized()) {
        _social->ActivateApp();
    } else {
        _social->Init([this] { _social->ActivateApp(); });
    }
}

engine::Routine AppEntryPoint::InitServicesLater() {
    // The routine gives control back here, so Awake returns without waiting. The two switches are
    // read after the delay, with the values they hold by then.
    co_await engine::WaitForSeconds(SERVICES_INIT_DELAY);
    DebugLog::Write("AppEntryPoint: CVMain Init called");
    if (_setup.initServices)
        _setup.initServices(LocalModeOnly, IgnoreRemoteConfig);
}

// ---- before the first frame ----------------------------------------------------------

void AppEntryPoint::Start() {
    if (_setup.host)
        _setup.host->SetScreenNeverSleeps();
    DebugLog::Write("AppEntryPoint.Start");

    engine::System::SetOrientation(engine::ScreenOrientation::Portrait);
    if (_setup.host)
        _setup.host->SetTargetFrameRate(TARGET_FRAME_RATE);

    // The runner sits under the entry's own transform, and the machine gets a handle to it, not
    // ownership.
    engine::SceneObject& runnerObject = GetScene().CreateObject("RoutineRunner", &GetTransform());
    auto& runner = runnerObject.AddComponent<Util::RoutineRunner>();
    _machine = std::make_unique<MainMachineMsm>(engine::Handle<Util::RoutineRunner>(&runner),
                                                _setup.behaviors);

    // Has to come before the change to SPLASH, so that states find the configuration in
    // Constants::Config. If it is refused, start-up still goes on and the errors are in the log.
    PublishConfig();

    auto creationData = std::make_shared<ViewCreationData>(_setup.viewTemplates, _setup.uiCamera,
                                                           _setup.worldCamera);
    creationData->GameBackground = _setup.gameBackground;
    // The view data and the parameters below are set while no state has been entered yet, so the
    // first state can already read them.
    _machine->SetData<ViewCreationData>(creationData);

    _machine->SetParam("clear_save", ClearSave);
    _machine->SetParam("starting_level", StartingLevel);
    _machine->SetParam("unlock_weapons", UnlockWeapons);
    _machine->SetParam("local_mode_only", LocalModeOnly);
    _machine->SetParam("ignore_remote_config", IgnoreRemoteConfig);

    _machine->ChangeState(MainMachineState::SPLASH);
    DebugLog::Write("AppEntryPoint.Start END");
}

void AppEntryPoint::PublishConfig() {
    // A private copy: the designer asset stays as loaded, the game reads the copy.
    if (!_setup.gameConfig) {
        engine::Log::Error("AppEntryPoint: no game configuration was loaded");
        return;
    }
    // Initialize changes the object, and the loaded asset is const and shared, hence the copy.
    auto config = std::make_shared<Model::GameConfig>(*_setup.gameConfig);
    try {
        config->Initialize();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AppEntryPoint: game configuration refused: ") + e.what());
        return;
    }
    // Published last: a missing asset or an exception from Initialize returns earlier and leaves
    // Constants::Config as it was, so a half-initialised copy is never seen.
    Model::Constants::Config = std::move(config);
}

// ---- every frame ---------------------------------------------------------------------

void AppEntryPoint::Update() {
    // The machine exists only from Start on; the other callbacks test for it too, since an
    // application event may come earlier.
    if (!_machine)
        return;
    BackButton::Update(GetScene(), *_machine);
    _machine->Update();
}

void AppEntryPoint::PostUpdate() {
    if (_machine)
        _machine->PostUpdate();
}

// ---- application events --------------------------------------------------------------

void AppEntryPoint::OnApplicationQuit() {
    if (_machine)
        _machine->SendMessage(ApplicationQuitMsg{});
}

void AppEntryPoint::OnApplicationPause(bool paused) {
    if (_machine)
        _machine->SendMessage(ApplicationQuitMsg{});
    if (!paused)
        ActivateSocial();
}

}  // namespace Ombrel::Controllers
