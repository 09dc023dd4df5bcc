// game_fixture.h -- the real game headless: the designer data from assets/data, the
// application entry with the game's behaviours and view templates, the services root on
// the embedded platform, the save in a temporary folder with an in-memory cloud that counts
// writes, and frames on the virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/game_behaviors.h"
#include "app/shell/app_entry_point.h"
#include "app/shell/main_machine_msm.h"
#include "app/shell/view_template_library.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "presentation/audio/sfx_manager.h"
#include "save/persistence/persistence.h"
#include "services/core/cv_main.h"
#include "tests/save/support/fake_clouds.h"

namespace Ombrel::Screens::Testing {

using Controllers::MainMachine::MainMachineState;
using Model::SaveFile::PersistentData;

class NoNetwork : public Corvane::Runtime::Platform::INetworkMonitor {
public:
    bool IsConnected() const override { return false; }
};

// Pumps the cloud's answers every frame, as the game's services object does.
class AnswerPump : public engine::Component {
public:
    explicit AnswerPump(Model::SaveFile::CompletionQueue& q) : queue(q) {}
    void Update() override { queue.Pump(); }
    Model::SaveFile::CompletionQueue& queue;
};

class GameFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    GameFixture() {
        std::random_device device;
        folder = std::filesystem::temp_directory_path() /
                 ("bb-screens-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(folder);
        cloud = std::make_shared<SaveTest::MemoryCloud>(answers);
        Model::SaveFile::Persistence::Configure({folder, cloud, false});
        auto data = Model::LoadDesignerData(BB_DATA_DIR);
        // The one-time lessons have their own suite; the other screens are met as a player
        // who has had them.
        data.config.TutorialsEnabled = false;
        config = std::make_shared<const Model::GameConfig>(std::move(data.config));
    }
    ~GameFixture() override {
        Model::SaveFile::Persistence::Configure({});
        Model::Constants::Config.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Before Start: the game's tutorials as shipped.
    void EnableTutorials() {
        auto copy = std::make_shared<Model::GameConfig>(*config);
        copy->TutorialsEnabled = true;
        config = copy;
    }

    // A save already on the disk before the game starts.
    void WriteSave(const std::function<void(PersistentData&)>& change) {
        PersistentData save;
        change(save);
        ASSERT_FALSE(Model::SaveFile::Persistence::SaveLocally(save).has_value());
    }

    // Creates the entry (it starts on the first frame) with the game's behaviours and views.
    void Start(bool localModeOnly = false) {
        Controllers::StartUpSwitches switches;
        switches.LocalModeOnly = localModeOnly;
        Start(switches);
    }
    // The remote configuration is always ignored: the tests play the designer values.
    void Start(Controllers::StartUpSwitches switches) {
        auto& worldCamera = scene.CreateObject("WorldCamera").AddComponent<engine::Camera>();
        worldCamera.isMain = true;
        auto& uiCamera = scene.CreateObject("UICamera").AddComponent<engine::Camera>();
        auto& background =
            scene.CreateObject("GameBackground").AddComponent<engine::SpriteRenderer>();
        App::RegisterGameViews(views);
        library = std::make_unique<Controllers::ViewTemplateLibrary>(scene, views);

        Corvane::Runtime::ServicesSettings settings;
        settings.dataFolder = folder;
        Corvane::Runtime::ServicesBackends backends;
        backends.network = std::make_unique<NoNetwork>();
        auto& servicesObject = scene.CreateObject("Services");
        servicesObject.AddComponent<Corvane::Runtime::CvMain>(std::move(settings),
                                                              std::move(backends));
        servicesObject.AddComponent<AnswerPump>(answers);

        Controllers::AppEntryPointSetup setup;
        setup.viewTemplates = library->Source();
        setup.viewAnimations =
            App::GameViewAnimations(std::filesystem::path(BB_DATA_DIR).parent_path());
        setup.uiCamera = uiCamera;
        setup.worldCamera = worldCamera;
        setup.gameBackground = background;
        setup.gameConfig = config;
        setup.sdk = {"abcdef123456", "123456789012345"};
        setup.switches = switches;
        setup.switches.IgnoreRemoteConfig = true;
        setup.behaviors = App::GameBehaviors();
        setup.initServices = [](bool local, bool ignore) {
            Corvane::Runtime::CvMain::Inst()->Init(local, ignore);
        };
        entry =
            &scene.CreateObject("AppEntryPoint").AddComponent<Controllers::AppEntryPoint>(setup);
    }

    void Frames(int n) { loop.StepFrames(n, kFrame); }
    // Steps until the machine is in `state`; false after `limitSeconds` of frames.
    bool RunUntil(MainMachineState state, double limitSeconds = 10.0) {
        for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
            if (Machine() && Machine()->CurrentStateId() == static_cast<int>(state))
                return true;
            Frames(1);
        }
        return Machine() && Machine()->CurrentStateId() == static_cast<int>(state);
    }
    Controllers::MainMachine::MainMachineMsm* Machine() {
        return entry ? entry->Machine() : nullptr;
    }
    std::string StateName() { return Machine()->StateName(Machine()->CurrentStateId()); }
    std::string History() {
        std::string h;
        for (int id : Machine()->StateHistory()) {
            if (!h.empty())
                h += ',';
            h.append(Machine()->StateName(id));
        }
        return h;
    }
    std::shared_ptr<PersistentData> Save() { return Machine()->GetData<PersistentData>(); }
    Util::SfxManager& Sfx() { return *Util::SfxManager::Instance(scene); }
    float TimeScale() { return scene.GetTime().TimeScale(); }
    bool Logged(const std::string& part) const {
        for (const auto& line : log.Lines())
            if (line.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    engine::LogCapture log;
    std::filesystem::path folder;
    Model::SaveFile::CompletionQueue answers;
    std::shared_ptr<SaveTest::MemoryCloud> cloud;
    std::shared_ptr<const Model::GameConfig> config;
    engine::Scene scene;
    engine::VirtualClock clock;
    engine::FrameLoop loop{scene, clock};
    engine::TemplateRegistry views;
    std::unique_ptr<Controllers::ViewTemplateLibrary> library;
    Controllers::AppEntryPoint* entry = nullptr;
};

}  // namespace Ombrel::Screens::Testing
