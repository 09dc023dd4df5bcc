// upgrade_screen_look_test.cpp -- the hub drawn headless at the reference's proportions:
// at rest, and with both rows dragged between figures (sizes and fades in between).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/localisation/localisation.h"
#include "engine/platform/platform_host.h"
#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "save/persistence/persistence.h"
#include "screens/upgrade/upgrade_screen_behaviour.h"
#include "screens/upgrade/upgrade_view_builder.h"
#include "tests/framework/app/main_state_fakes.h"
#include "tests/framework/app/screen_fixture.h"
#include "tests/save/support/temp_folder.h"

namespace Ombrel::Controllers::MainMachine {
namespace {

using Model::SaveFile::PersistentData;

class UpgradeScreenLook : public ::testing::Test {
protected:
    UpgradeScreenLook() {
        engine::PlatformConfig config;
        config.display.headless = true;
        config.display.width = 720;
        config.display.height = 1480;
        config.assetsFolder = BB_ASSETS_DIR;
        host = std::make_unique<engine::PlatformHost>(config);
        host->Attach(f.scene);
    }
    void SetUp() override {
        auto& loc = engine::Localisation::Shared();
        loc.LoadFolder(std::string(BB_ASSETS_DIR) + "/localisation");
        loc.SetLanguage("en");
        Model::SaveFile::Persistence::Configure({folder.Path(), nullptr, false});
        auto designer = Model::LoadDesignerData(std::string(BB_ASSETS_DIR) + "/data");
        auto c = std::make_shared<Model::GameConfig>(designer.config);
        c->Initialize();
        Model::Constants::Config = c;
        UpgradeScreenBehaviour::g_lastStage = -1;
        auto& p = data->gameProgress;
        p.currentStage = 9;  // past the challenges, before endless
        p.Coins.SetValue(1450);
        p.Orbs.SetValue(35);
        p.wallLevel = 3;
        p.availableBulletUpgrades = 1;
        p.lastDayPlay = Model::SaveFile::DateTime::Now();
        p.tutorialProgress.UpgradeWeapon = p.tutorialProgress.UpgradeWall = true;
        for (const char* gun : {"Submachine Gun", "Shotgun"}) {
            p.GetWeaponProgress(gun).Unlocked = true;
            p.GetWeaponProgress(gun).HasBeenUsed = true;
        }
        p.GetWeaponProgress("Submachine Gun").powerLevel = 4;
        p.GetWeaponProgress("Sniper Rifle").Unlocked = true;  // new: wobbles
        for (const auto& character : c->Characters)
            p.GetCharacterProgress(character->name).Unlocked = true;
        p.selectedGunId = "Shotgun";
        f.views.Register("UpgradeView", UI::BuildUpgradeView);
        // Stand-ins for the screens its buttons lead to, so every button shows.
        f.behaviors.Provide<UpgradeScreenBehaviour>()
            .Provide<testing::ControlFake<"TitleScreenBehaviour">>()
            .Provide<testing::ControlFake<"PurchaseScreenBehaviour">>()
            .Provide<testing::ControlFake<"SettingsBehaviour">>()
            .Provide<testing::ControlFake<"SpinWheelBehaviour">>()
            .Provide<testing::ControlFake<"LeaderboardsScreenBehaviour">>();
    }
    void TearDown() override {
        f.machine.reset();
        host->Detach();
        Model::Constants::Config.reset();
        Model::SaveFile::Persistence::Configure({});
    }

    // Saves the frame and checks it is not one flat colour.
    void Shoot(const std::string& name) {
        const auto file = std::filesystem::path(BB_SHOT_DIR) / name;
        ASSERT_TRUE(host->GetRenderer().SaveScreenshot(file));
        auto pixels = host->GetRenderer().ReadPixels();
        ASSERT_TRUE(pixels);
        EXPECT_TRUE(std::filesystem::file_size(file) > 20'000) << file;
    }

    std::unique_ptr<engine::PlatformHost> host;
    SaveTest::TempFolder folder;
    Controllers::testing::ScreenFixture f;
    std::shared_ptr<PersistentData> data = std::make_shared<PersistentData>();
};

TEST_F(UpgradeScreenLook, AtRestAndWhileBothRowsAreDragged) {
    f.Start(MainMachineState::UPGRADE,
            [this](MainMachineMsm& m) { m.SetData<PersistentData>(data); });
    f.Frames(60);
    auto* view = f.machine->GetData<UI::UpgradeView>().Get();
    ASSERT_NE(view, nullptr);

    Shoot("upgrade_screen.png");

    // Half-way between figures: neighbours grow and brighten as they near the centre.
    UI::Carousel& guns = *view->GunCarousel->GetCarousel();
    guns.BeginDragAt({0, 0});
    guns.DragTo({view->GunCarousel->Separation * 0.45f, 0});
    UI::Carousel& characters = *view->CharacterCarousel->GetCarousel();
    characters.BeginDragAt({0, 0});
    characters.DragTo({-view->CharacterCarousel->Separation * 0.4f, 0});
    f.Frames(2);
    Shoot("upgrade_screen_dragging.png");

    // Released: the rows settle on the submachine gun and the next character.
    guns.EndDrag();
    characters.EndDrag();
    f.Frames(60);
    EXPECT_EQ(view->GunCarousel->SelectedGunIndex(), 0);
    EXPECT_EQ(data->gameProgress.selectedGunId, "Submachine Gun");
    EXPECT_EQ(view->CharacterCarousel->SelectedCharacterIndex(), 1);
    view->GunCarousel->SetSelectedGunIndex(5);  // a locked gun
    f.Frames(60);
    Shoot("upgrade_screen_locked_gun.png");
}

}  // namespace
}  // namespace Ombrel::Controllers::MainMachine
