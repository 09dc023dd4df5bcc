// screen_fixture.h -- a scene with the main machine driven frame by frame, for tests of
// screens and their behaviours:
//
//     ScreenFixture f;
//     f.views.Register("UpgradeView", BuildUpgradeView);
//     f.behaviors.Provide<UpgradeScreenBehaviour>();
//     f.Start(MainMachineState::UPGRADE);   // machine built, view data set, state entered
//     f.Frames(30);                         // half a second of game time
//     f.machine->GetData<UpgradeView>();
//
// The machine is updated inside each frame (after the components' Update, like the
// entry), so routines, tweens and destroys run in the game's order.
#pragma once

#include <memory>

#include "app/shell/main_machine_msm.h"
#include "app/shell/view_template_library.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "framework/app/view_creation_data.h"
#include "framework/util/routine_runner.h"

namespace Ombrel::Controllers::testing {

class ScreenFixture {
public:
    // Drives the machine from inside the scene's frame.
    class Driver : public engine::Component {
    public:
        explicit Driver(ScreenFixture& f) : _f(f) {}
        void Update() override {
            if (_f.machine)
                _f.machine->Update();
        }
        void PostUpdate() override {
            if (_f.machine)
                _f.machine->PostUpdate();
        }

    private:
        ScreenFixture& _f;
    };

    ScreenFixture() {
        auto& root = scene.CreateObject("Entry");
        root.AddComponent<Driver>(*this);
        runner = &scene.CreateObject("RoutineRunner", &root.GetTransform())
                      .AddComponent<Util::RoutineRunner>();
        uiCamera = &scene.CreateObject("UICamera").AddComponent<engine::Camera>();
    }

    // Builds the machine with `behaviors`, shares the view data (templates from `views`)
    // and enters `first`. Data or parameters the first state needs are set by `prepare`.
    void Start(MainMachine::MainMachineState first,
               const std::function<void(MainMachine::MainMachineMsm&)>& prepare = {}) {
        machine = std::make_unique<MainMachine::MainMachineMsm>(
            engine::Handle<Util::RoutineRunner>(runner), behaviors);
        creationData = std::make_shared<ViewCreationData>(library.Source(), uiCamera);
        machine->SetData<ViewCreationData>(creationData);
        if (prepare)
            prepare(*machine);
        machine->ChangeState(first);
    }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            scene.AdvanceFrame(dt);
    }

    engine::Scene scene;
    engine::TemplateRegistry views;
    ViewTemplateLibrary library{scene, views};
    MainMachine::MainStateBehaviors behaviors;
    Util::RoutineRunner* runner = nullptr;
    engine::Camera* uiCamera = nullptr;
    std::shared_ptr<ViewCreationData> creationData;
    std::unique_ptr<MainMachine::MainMachineMsm> machine;
};

}  // namespace Ombrel::Controllers::testing
